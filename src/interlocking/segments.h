#pragma once
// Track segments and switches: the toggle with its conflict rules, and the route table.

#include "console/text.h"

namespace semator {

// Segment codes (GameState::segments) and switch codes.
enum SegmentCode : Byte {
    kSegZR_R3 = 1,
    kSegR3_R2 = 2,
    kSegR2_R1 = 3,
    kSegR1_P1 = 4,
    kSegR2_P2 = 5,
    kSegR3_P3 = 6,
    kSegP3_L1 = 7,
    kSegL1_RL = 8,
    kSegL1_L2 = 9,
    kSegL3_L4 = 10,
    kSegP1_L4 = 11,
    kSegL4_CC = 12,
    kSegP2_L2 = 13,
    kSegL2_L3 = 14,
    kSegTrackP1 = 16,
    kSegTrackP2 = 17,
    kSegTrackP3 = 18,
    kSwitchL4 = 25,
    kSwitchL2 = 26,
    kSwitchL1 = 27,
    kSwitchR2 = 28,
    kSwitchR3 = 29,
};

// Changes a segment, or throws a switch (both its legs); a leg whose conflicting segment is set
// is not changed. Any other code does nothing.
void ToggleSegment(Byte code);
// Whether every segment of the movement's route is set; false for codes outside 1..14.
bool MovementPossible(Byte movement);
// Whether the segment is one of the movement's route.
bool RouteNeeds(Byte movement, Byte segment);
// The set segment that keeps a switch leg from changing, or 0 when it may change.
Byte BlockingSegment(Byte segment);
// The next segment to toggle towards the movement's route: a leg in the way of a missing segment,
// or the missing segment itself, in the order of their codes; 0 once the route is set.
Byte NextToggleTowards(Byte movement);
// The segments the start-up sets: P1P1, P2P2, P3P3, ZRR3, L4CC, L1RL, R1P1, P2L2.
void SetStartUpRoutes();

}  // namespace semator
