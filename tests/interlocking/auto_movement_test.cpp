/*
 * Checks the automatic choice of a movement for one train. AutoMoveTrain looks at where the train
 * stands, which exit it is bound for and which movements are flagged ready, and orders at most one
 * movement. The order then passes the usual checks and can still be refused, so the tests watch
 * both the train's location and the refusal shown on the host.
 */
#include <string>
#include <vector>

#include "interlocking/auto_movement.h"
#include "interlocking/movements.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/interlocking_fixture.h"
#include "support/track_state.h"

namespace semator::testing {

namespace {

using AutoMovement = Interlocking;

constexpr int kBoundForZR = 1;
constexpr int kBoundForCC = 2;
constexpr int kBoundForRL = 3;
constexpr Tick kLate = 2000;

// The outcome is read from the final location: an unchanged one means that nothing was ordered,
// provided that no refusal was shown.
struct AutoCase {
    std::string what;
    int train;
    LocationCode at;
    std::vector<int> ready;  // movements whose ready flag is set
    LocationCode endsAt;     // where the train is afterwards; `at` when nothing was ordered
};

// Row order matters where two movements fit. Train 3 before RL with flags 12 and 14 goes to P3,
// and with 12 alone it falls back to P2. Train 1 with 14 alone stays put, since P3 does not suit
// its exit. Some movements, such as ZRP2 (flag 3), are not ordered even when flagged.
TEST_F(AutoMovement, FirstFittingRowOfTheLocationIsOrdered) {
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::vector<AutoCase> cases = {
        {"P1CC for a train bound for CC", kBoundForCC, kOnP1, {7}, kAtDuszatyn},
        {"nothing from P1 for a train bound for RL", kBoundForRL, kOnP1, all, kOnP1},
        {"nothing from P1 without the flag", kBoundForCC, kOnP1, {4, 9, 11, 13}, kOnP1},
        {"P2ZR", kBoundForZR, kOnP2, {4, 9, 11}, kAtSzczawne},
        {"P2CC", kBoundForCC, kOnP2, {4, 9, 11}, kAtDuszatyn},
        {"P2RL", kBoundForRL, kOnP2, {4, 9, 11}, kAtKomancza},
        {"nothing from P2 whose flag fits another exit", kBoundForCC, kOnP2, {4, 11}, kOnP2},
        {"P3RL", kBoundForRL, kOnP3, {13}, kAtKomancza},
        {"no P3ZR from P3", kBoundForZR, kOnP3, all, kOnP3},
        {"ZRP1 for a train bound for CC", kBoundForCC, kBeforeZR, {1, 3, 5}, kOnP1},
        {"ZRP3 for a train bound for RL", kBoundForRL, kBeforeZR, {1, 3, 5}, kOnP3},
        {"ZRP2 is never ordered", kBoundForRL, kBeforeZR, {3}, kBeforeZR},
        {"nothing from ZR for a train bound for ZR", kBoundForZR, kBeforeZR, all, kBeforeZR},
        {"CCP2 bound for ZR", kBoundForZR, kBeforeCC, {10}, kOnP2},
        {"CCP2 bound for CC", kBoundForCC, kBeforeCC, {10}, kOnP2},
        {"CCP2 bound for RL", kBoundForRL, kBeforeCC, {10}, kOnP2},
        {"no CCP1", kBoundForCC, kBeforeCC, {8}, kBeforeCC},
        {"RLP3 before RLP2 for a train bound for RL", kBoundForRL, kBeforeRL, {12, 14}, kOnP3},
        {"RLP2 for a train bound for ZR", kBoundForZR, kBeforeRL, {12, 14}, kOnP2},
        {"RLP2 for a train bound for CC", kBoundForCC, kBeforeRL, {12, 14}, kOnP2},
        {"RLP2 alone for a train bound for RL", kBoundForRL, kBeforeRL, {12}, kOnP2},
        {"nothing from RL for a train bound for ZR with RLP3 alone", kBoundForZR, kBeforeRL, {14}, kBeforeRL},
        {"nothing at a neighbour station", kBoundForRL, kAtSzczawne, all, kAtSzczawne},
        {"nothing after departure", kBoundForRL, kAtKomancza, all, kAtKomancza},
    };
    for (const AutoCase& c : cases) {
        SetUp();
        for (bool& s : game.segments) s = true;  // every route possible: the flags decide
        for (int m : c.ready) game.movementReady[m] = true;
        game.trains[c.train].location = c.at;
        // Neighbour stations have no holding place, so there the location set above is all the
        // state the train needs.
        if (HoldingPlaceOf(c.at) != 0) Place(c.train, c.at);
        // Departures are refused up to the timetable time, so a late clock keeps that check from
        // hiding the choice.
        game.clock = kLate;

        AutoMoveTrain(static_cast<Byte>(c.train));

        EXPECT_EQ(int{game.trains[c.train].location}, int{c.endsAt}) << c.what;
        EXPECT_EQ(host.RefusalSeen(), "") << c.what;
    }
}

// A ready flag only selects the movement and does not replace its checks: without a route the
// train stays and the refusal text appears.
TEST_F(AutoMovement, OrderedMovementCanStillBeRefused) {
    game.movementReady[kZRP3] = true;  // flags of the last refresh; the route is gone since
    Place(kBoundForRL, kBeforeZR);
    AutoMoveTrain(kBoundForRL);
    EXPECT_EQ(host.RefusalSeen(), RefusalMessage(kRefusedNoRoute).Bytes());
    EXPECT_EQ(game.trains[kBoundForRL].location, kBeforeZR);
}

TEST_F(AutoMovement, SecondTrainForTheSameTrackIsRefused) {
    // These segments let ZRP3 through, and the second train is then stopped by the occupied track,
    // not by a missing route.
    SetOnly({1, 6, 18, 7, 8});
    game.movementReady[kZRP3] = true;
    game.movementReady[kRLP3] = true;
    Place(kBoundForRL, kBeforeZR);
    // This train must be bound for RL as well, otherwise RLP3 would not be chosen for it.
    constexpr int kAlsoBoundForRL = 5;
    Place(kAlsoBoundForRL, kBeforeRL);

    AutoMoveTrain(kBoundForRL);
    AutoMoveTrain(kAlsoBoundForRL);

    EXPECT_EQ(game.trains[kBoundForRL].location, kOnP3);
    EXPECT_EQ(game.trains[kAlsoBoundForRL].location, kBeforeRL);
    EXPECT_EQ(host.RefusalSeen(), RefusalMessage(kRefusedTrackOccupied).Bytes());
}

// Every movement is flagged ready, so the train number is what must stop the call. The second
// number is the first one past the last train.
TEST_F(AutoMovement, NoTrainIsNeverMoved) {
    for (bool& f : game.movementReady) f = true;
    const GameState before = game;
    AutoMoveTrain(kNoTrain);
    AutoMoveTrain(kTrainCount + 1);
    EXPECT_TRUE(game.trains == before.trains);
}

}  // namespace
}  // namespace semator::testing
