#pragma once
// The delay report: every train's arrival and departure with check marks and lateness figures.

#include "base/text.h"

namespace semator {

// The figure of a lateness in ticks, in minutes: (ticks - 1) div 2.
Word LatenessFigure(Word ticks);
// Draws the report on a cleared screen; waits for nothing.
void ShowDelayReport();

}  // namespace semator
