#pragma once
// The station's vocabulary, in the game's own numbers: the track segments and switches, the
// train movements, where a train can be, the lines it leaves on, the holding places and the
// approach lines.

#include "base/types.h"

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

// The fourteen train movements (GameState::movementReady).
enum MovementCode : Byte {
    kZRP3 = 1,
    kP3ZR = 2,
    kZRP2 = 3,
    kP2ZR = 4,
    kZRP1 = 5,
    kP1ZR = 6,
    kP1CC = 7,
    kCCP1 = 8,
    kP2CC = 9,
    kCCP2 = 10,
    kP2RL = 11,
    kRLP2 = 12,
    kP3RL = 13,
    kRLP3 = 14,
};

// Where a train is (TrainRecord::location).
enum LocationCode : Byte {
    kOnP1 = 16,
    kOnP2 = 17,
    kOnP3 = 18,
    kBeforeZR = 19,
    kBeforeRL = 20,
    kBeforeCC = 21,
    kAtSzczawne = 22,  // ZR side
    kAtKomancza = 23,  // RL side
    kAtDuszatyn = 24,  // CC side
};

// The line a train leaves on (TrainRecord::exitCode); also the sides of the admission test.
enum ExitDirection : Byte {
    kExitZR = 201,
    kExitCC = 202,
    kExitRL = 203,
};

// The six holding places, in the order of GameState::holdingPlaces.
enum HoldingPlaceIndex : int {
    kPlaceP1 = 1,
    kPlaceP2 = 2,
    kPlaceP3 = 3,
    kPlaceZR = 4,
    kPlaceCC = 5,
    kPlaceRL = 6,
};

// The three approach lines, in the order of GameState::approachTexts.
enum ApproachIndex : int {
    kApproachZR = 1,
    kApproachCC = 2,
    kApproachRL = 3,
};

// The holding place of a train standing at the location; 0 for a neighbour station.
constexpr int HoldingPlaceOf(LocationCode location) {
    switch (location) {
        case kOnP1: return kPlaceP1;
        case kOnP2: return kPlaceP2;
        case kOnP3: return kPlaceP3;
        case kBeforeZR: return kPlaceZR;
        case kBeforeRL: return kPlaceRL;
        case kBeforeCC: return kPlaceCC;
        default: return 0;
    }
}

}  // namespace semator
