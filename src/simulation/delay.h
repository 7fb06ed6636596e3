#pragma once
// What the summary counts of the trains' departure lateness.

#include "base/text.h"

namespace semator {

// The minutes a departure lateness counts: none up to two ticks (one minute), above that each
// whole minute, the half minute of an odd count dropped.
long CountedMinutes(Word departureLateness);
// The summary's total: the counted minutes of every train.
long TotalDelayMinutes();

}  // namespace semator
