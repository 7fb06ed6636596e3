#pragma once
// Track segments and switches: the toggle with its conflict rules, and the route table.

#include <optional>

#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

// Changes a segment, or throws a switch (both its legs); a leg whose conflicting segment is set
// is not changed. Any other code does nothing.
void ToggleSegment(SegmentCode code);
// Whether every segment of the movement's route is set; false for codes outside 1..14.
bool MovementPossible(MovementCode movement);
// Whether the segment is one of the movement's route.
bool RouteNeeds(MovementCode movement, SegmentCode segment);
// The set segment that keeps a switch leg from changing, if one does.
std::optional<SegmentCode> BlockingSegment(SegmentCode segment);
// The one switch the segment is a leg of; none for a plain segment and for the crossover's leg,
// which belongs to two.
std::optional<SegmentCode> SwitchOfLeg(SegmentCode segment);
// The switch whose two legs the segments are; none when no switch has both.
std::optional<SegmentCode> SwitchOfLegs(SegmentCode a, SegmentCode b);
// The next segment to toggle towards the movement's route: a leg in the way of a missing segment,
// or the missing segment itself, in the order of their codes; none once the route is set.
std::optional<SegmentCode> NextToggleTowards(MovementCode movement);
// The segments the start-up sets: P1P1, P2P2, P3P3, ZRR3, L4CC, L1RL, R1P1, P2L2.
void SetStartUpRoutes();

}  // namespace semator
