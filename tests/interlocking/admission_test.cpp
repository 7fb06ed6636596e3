/*
 * Checks whether a train may be let into the approach on one side of the station. MayEnterApproach
 * is asked with a side and a train number, and its answer depends on which holding places are
 * occupied and on the exit the train is bound for. Each table row sets up one occupancy and asks
 * the question for three trains, one per exit.
 */
#include <string>
#include <vector>

#include "interlocking/admission.h"
#include "interlocking/movements.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/interlocking_fixture.h"

namespace semator::testing {
namespace {

using Admission = Interlocking;

constexpr int kBoundForZR = 1;
constexpr int kBoundForCC = 2;
constexpr int kBoundForRL = 3;

// One occupancy seen from one side, with the expected answer for each of the three trains.
struct AdmissionCase {
    std::string what;
    Byte side;
    std::vector<int> occupied;  // holding places with a train
    bool boundForZR, boundForCC, boundForRL;
};

// Places do not count independently, so read the rows as combinations. From ZR, P1 alone bars the
// trains for ZR and CC, and P3 alone bars those for ZR and RL, yet both together bar only the one
// for ZR. A train already waiting before the side itself bars all three.
TEST_F(Admission, DependsOnTheSideThePlacesAndTheExit) {
    const std::vector<AdmissionCase> cases = {
        {"ZR: all empty", kExitZR, {}, true, true, true},
        {"ZR: only P2 occupied", kExitZR, {kPlaceP2}, true, true, true},
        {"ZR: P1 occupied", kExitZR, {kPlaceP1}, false, false, true},
        {"ZR: P1 and before CC occupied", kExitZR, {kPlaceP1, kPlaceCC}, false, false, true},
        {"ZR: P1 and before RL occupied", kExitZR, {kPlaceP1, kPlaceRL}, false, false, false},
        {"ZR: P3 occupied", kExitZR, {kPlaceP3}, false, true, false},
        {"ZR: P3 and before RL occupied", kExitZR, {kPlaceP3, kPlaceRL}, false, true, false},
        {"ZR: P3 and before CC occupied", kExitZR, {kPlaceP3, kPlaceCC}, false, false, false},
        {"ZR: P1 and P3 occupied", kExitZR, {kPlaceP1, kPlaceP3}, false, true, true},
        {"ZR: before CC occupied", kExitZR, {kPlaceCC}, false, false, false},
        {"ZR: before ZR occupied", kExitZR, {kPlaceZR}, false, false, false},
        {"ZR: before ZR occupied with P1 and P3", kExitZR, {kPlaceZR, kPlaceP1, kPlaceP3}, false, false, false},

        {"RL: all empty", kExitRL, {}, true, true, true},
        {"RL: only P1 occupied", kExitRL, {kPlaceP1}, true, true, true},
        {"RL: P1 and P3 occupied", kExitRL, {kPlaceP1, kPlaceP3}, true, true, true},
        {"RL: P2 occupied", kExitRL, {kPlaceP2}, false, false, true},
        {"RL: P2 and P3 occupied", kExitRL, {kPlaceP2, kPlaceP3}, false, false, false},
        {"RL: before ZR occupied", kExitRL, {kPlaceZR}, false, true, true},
        {"RL: before CC occupied", kExitRL, {kPlaceCC}, false, false, true},
        {"RL: P3 and before ZR occupied", kExitRL, {kPlaceP3, kPlaceZR}, false, true, false},
        {"RL: before RL occupied", kExitRL, {kPlaceRL}, false, false, false},

        {"CC: all empty", kExitCC, {}, true, true, true},
        {"CC: P1 and P3 occupied", kExitCC, {kPlaceP1, kPlaceP3}, true, true, true},
        {"CC: P2 occupied", kExitCC, {kPlaceP2}, false, false, false},
        {"CC: before ZR occupied", kExitCC, {kPlaceZR}, false, true, true},
        {"CC: before RL occupied", kExitCC, {kPlaceRL}, true, true, false},
        {"CC: before ZR and RL occupied", kExitCC, {kPlaceZR, kPlaceRL}, false, true, false},
        {"CC: before CC occupied", kExitCC, {kPlaceCC}, false, false, false},

        {"no such side", 204, {}, false, false, false},
        {"no such side", 0, {}, false, false, false},
        {"a location is not a side", kBeforeZR, {}, false, false, false},
    };
    constexpr int kFirstOccupant = 10;
    for (const AdmissionCase& c : cases) {
        // GoogleTest runs SetUp once per test, not per row, so it is called here to clear the
        // occupants left by the previous row.
        SetUp();
        int occupant = kFirstOccupant;
        // Occupants are numbered from 10 so that they are distinct and none is a train being asked
        // about. Only the place is filled; the train's own location is not touched.
        for (int place : c.occupied) game.holdingPlaces[place].occupant = static_cast<Byte>(occupant++);
        EXPECT_EQ(MayEnterApproach(c.side, kBoundForZR), c.boundForZR) << c.what << ", bound for ZR";
        EXPECT_EQ(MayEnterApproach(c.side, kBoundForCC), c.boundForCC) << c.what << ", bound for CC";
        EXPECT_EQ(MayEnterApproach(c.side, kBoundForRL), c.boundForRL) << c.what << ", bound for RL";
    }
}

// The same empty station admits trains 1 to 3 from both sides in the table above, so the refusal
// here comes from the train number alone.
TEST_F(Admission, NoTrainIsNeverAdmitted) {
    EXPECT_FALSE(MayEnterApproach(kExitZR, kNoTrain));
    EXPECT_FALSE(MayEnterApproach(kExitCC, kTrainCount + 1));
}

}  // namespace
}  // namespace semator::testing
