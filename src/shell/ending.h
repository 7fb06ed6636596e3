#pragma once
// The end of the game: the end of the shift, the quit question and the final summary.

#include "simulation/delay.h"

namespace semator {

// The shift is over: waits for Q, then the summary.
[[noreturn]] void EndShift();
// Asks whether to quit; returns only when the player declines.
void ConfirmQuit();
// The quit question waits for its answer.
extern bool quitAsked;
// The total departure delay, a key, and the screen found at start put back.
[[noreturn]] void ShowSummary();

}  // namespace semator
