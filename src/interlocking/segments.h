#pragma once
// Track segments and switches: the toggle with its conflict rules, and the route table.

#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

// Changes a segment, or throws a switch (both its legs); a leg whose conflicting segment is set
// is not changed. Any other code does nothing.
void ToggleSegment(SegmentCode code);
// Whether every segment of the movement's route is set; false for codes outside 1..14.
bool MovementPossible(MovementCode movement);

}  // namespace semator
