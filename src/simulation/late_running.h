#pragma once
// Random late running: half an hour before a train is due, it may be postponed by 4 to 6 ticks.

#include "base/text.h"

namespace semator {

// The postponement in ticks for a draw r of 0..140: 5 + the rounded cosine of r.
Byte PostponementFor(std::uint32_t r);
void AnnounceLateRunning();

}  // namespace semator
