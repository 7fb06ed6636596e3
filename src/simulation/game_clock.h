#pragma once
// The game clock and its real-time pacing: the wait of a tick (handing every key typed meanwhile
// to the key service it is given), the advance of the clock, the time of day on screen and the
// speed gauge.

#include "base/text.h"

namespace semator {

// Serves one command key (upper-cased) typed while the game waits: the shell's command keys.
// It may move trains, show a page, ask a question or end the program.
using KeyService = void (*)(Byte key);

// Waits n hundredths on the time of day; every key pressed meanwhile goes to serve, and the
// station is refreshed after it.
void WaitTick(Word n, KeyService serve);

enum class ClockAdvance : Byte { kShiftGoesOn, kShiftOver };
// The next tick: the game time in both headings, a fresh random seed and the late-running test;
// past the end of the shift nothing but the clock moves, and the shift is over.
[[nodiscard]] ClockAdvance AdvanceClock();
void ShowTimeOfDay();
void DrawSpeedGauge();

}  // namespace semator
