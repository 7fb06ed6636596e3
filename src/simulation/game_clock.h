#pragma once
// The game clock and its real-time pacing: the wait of a tick (serving keys), the advance of the
// clock, the time of day on screen and the speed gauge.

#include "base/text.h"

namespace semator {

// Waits n hundredths on the time of day, serving every key pressed meanwhile.
void WaitTick(Word n);
// The next tick: the shift-end test, the game time in both headings, a fresh random seed and the
// late-running test.
void AdvanceClock();
void ShowTimeOfDay();
void DrawSpeedGauge();
// Reads one command key: 'a'..'z' upper-cased, every other code unchanged.
Byte ReadCommandKey();

}  // namespace semator
