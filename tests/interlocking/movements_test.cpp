/*
 * Checks single movements of trains through the station, from the order to its effect or its
 * refusal. MoveTrain runs a movement's checks in a fixed order and shows the message of the first
 * one that fails, leaving trains, places and segments as they were. When all pass, the train
 * changes its location and its old holding place is emptied. The last tests cover the message
 * texts and how long a message stays on the screen. Tests prepare the shared game state with
 * SetOnly and Place, then read results from it and from the host.
 */
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/video.h"
#include "interlocking/movements.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/interlocking_fixture.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

using Movements = Interlocking;

// Trains of the timetable by the line they leave on.
constexpr int kBoundForZR = 1;  // exit 201, departure 700
constexpr int kBoundForCC = 2;  // exit 202, departure 710
constexpr int kBoundForRL = 3;  // exit 203, departure 720

constexpr bool kRouteSet = true;
constexpr bool kNoRoute = false;
constexpr Tick kLate = 2000;  // past every departure time

// A complete starting state for one refused order. An empty train list means an empty station, and
// routeSet chooses between the movement's own segments and none at all.
struct RefusalCase {
    std::string what;
    MovementCode movement;
    bool routeSet;
    std::vector<std::pair<int, LocationCode>> trains;  // train and where it stands
    Tick clock;
    RefusalCode refusal;
};

// Several rows break two conditions at once to pin down the order of the checks, which differs
// between movements. With P3 taken and nobody before ZR, ZRP3 reports the missing train; in the
// same situation on P2, ZRP2 reports the occupied track. P3ZR, P1ZR and CCP1 are refused for their
// direction before anything else is looked at. Departures need a clock strictly past the timetable
// time: P2ZR is too early at 700 and leaves at 701.
TEST_F(Movements, EachStateGetsTheRefusalOfItsFirstFailingCheck) {
    const std::vector<RefusalCase> cases = {
        {"P3ZR with its route and a train", kP3ZR, kRouteSet, {{kBoundForZR, kOnP3}}, kLate, kRefusedReverseDirection},
        {"P1ZR with its route and a train", kP1ZR, kRouteSet, {{kBoundForZR, kOnP1}}, kLate, kRefusedReverseDirection},
        {"CCP1 with its route and a train",
         kCCP1,
         kRouteSet,
         {{kBoundForCC, kBeforeCC}},
         kLate,
         kRefusedReverseDirection},
        {"P3ZR on an empty station", kP3ZR, kNoRoute, {}, kLate, kRefusedReverseDirection},

        {"ZRP3 wrong exit before the route", kZRP3, kNoRoute, {{kBoundForCC, kBeforeZR}}, kLate, kRefusedWrongWay},
        {"ZRP3 without route", kZRP3, kNoRoute, {{kBoundForRL, kBeforeZR}}, kLate, kRefusedNoRoute},
        {"ZRP3 tests the train before the track", kZRP3, kRouteSet, {{kBoundForZR, kOnP3}}, kLate, kRefusedNoTrain},
        {"ZRP3 onto an occupied P3",
         kZRP3,
         kRouteSet,
         {{kBoundForRL, kBeforeZR}, {kBoundForZR, kOnP3}},
         kLate,
         kRefusedTrackOccupied},

        {"ZRP2 wrong exit", kZRP2, kRouteSet, {{kBoundForCC, kBeforeZR}}, kLate, kRefusedWrongWay},
        {"ZRP2 without route", kZRP2, kNoRoute, {{kBoundForRL, kBeforeZR}}, kLate, kRefusedNoRoute},
        {"ZRP2 tests the track before the train",
         kZRP2,
         kRouteSet,
         {{kBoundForZR, kOnP2}},
         kLate,
         kRefusedTrackOccupied},
        {"ZRP2 with nobody before ZR", kZRP2, kRouteSet, {}, kLate, kRefusedNoTrain},

        {"ZRP1 for a train bound for RL", kZRP1, kRouteSet, {{kBoundForRL, kBeforeZR}}, kLate, kRefusedWrongWay},
        {"ZRP1 with nobody and no route", kZRP1, kNoRoute, {}, kLate, kRefusedNoRoute},
        {"ZRP1 tests the track before the train",
         kZRP1,
         kRouteSet,
         {{kBoundForZR, kOnP1}},
         kLate,
         kRefusedTrackOccupied},
        {"ZRP1 with nobody before ZR", kZRP1, kRouteSet, {}, kLate, kRefusedNoTrain},

        {"CCP2 without route", kCCP2, kNoRoute, {{kBoundForCC, kBeforeCC}}, kLate, kRefusedNoRoute},
        {"CCP2 onto an occupied P2", kCCP2, kRouteSet, {{kBoundForZR, kOnP2}}, kLate, kRefusedTrackOccupied},
        {"CCP2 with nobody before CC", kCCP2, kRouteSet, {}, kLate, kRefusedNoTrain},

        {"RLP2 without route", kRLP2, kNoRoute, {{kBoundForRL, kBeforeRL}}, kLate, kRefusedNoRoute},
        {"RLP2 onto an occupied P2",
         kRLP2,
         kRouteSet,
         {{kBoundForRL, kBeforeRL}, {kBoundForZR, kOnP2}},
         kLate,
         kRefusedTrackOccupied},
        {"RLP2 with nobody before RL", kRLP2, kRouteSet, {}, kLate, kRefusedNoTrain},

        {"RLP3 for a train bound for ZR", kRLP3, kRouteSet, {{kBoundForZR, kBeforeRL}}, kLate, kRefusedNoExitToZagorz},
        {"RLP3 for a train bound for CC", kRLP3, kRouteSet, {{kBoundForCC, kBeforeRL}}, kLate, kRefusedNoExitToZagorz},
        {"RLP3 without route", kRLP3, kNoRoute, {{kBoundForRL, kBeforeRL}}, kLate, kRefusedNoRoute},
        {"RLP3 skips the exit test for an empty place", kRLP3, kNoRoute, {}, kLate, kRefusedNoRoute},
        {"RLP3 onto an occupied P3",
         kRLP3,
         kRouteSet,
         {{kBoundForRL, kBeforeRL}, {kBoundForZR, kOnP3}},
         kLate,
         kRefusedTrackOccupied},
        {"RLP3 with nobody before RL", kRLP3, kRouteSet, {}, kLate, kRefusedNoTrain},

        {"P2ZR wrong exit before the route", kP2ZR, kNoRoute, {{kBoundForCC, kOnP2}}, kLate, kRefusedWrongWay},
        {"P2ZR without route", kP2ZR, kNoRoute, {{kBoundForZR, kOnP2}}, kLate, kRefusedNoRoute},
        {"P2ZR while a train waits before ZR",
         kP2ZR,
         kRouteSet,
         {{kBoundForZR, kOnP2}, {kBoundForRL, kBeforeZR}},
         kLate,
         kRefusedTrackOccupied},
        {"P2ZR tests the approach before the train",
         kP2ZR,
         kRouteSet,
         {{kBoundForRL, kBeforeZR}},
         kLate,
         kRefusedTrackOccupied},
        {"P2ZR with nobody on P2", kP2ZR, kRouteSet, {}, kLate, kRefusedNoTrain},
        {"P2ZR at its departure time", kP2ZR, kRouteSet, {{kBoundForZR, kOnP2}}, 700, kRefusedTooEarly},
        {"P2ZR before its departure time", kP2ZR, kRouteSet, {{kBoundForZR, kOnP2}}, 650, kRefusedTooEarly},

        {"P1CC wrong exit", kP1CC, kRouteSet, {{kBoundForRL, kOnP1}}, kLate, kRefusedWrongWay},
        {"P1CC without route", kP1CC, kNoRoute, {{kBoundForCC, kOnP1}}, kLate, kRefusedNoRoute},
        {"P1CC while a train waits before CC",
         kP1CC,
         kRouteSet,
         {{kBoundForCC, kOnP1}, {kBoundForZR, kBeforeCC}},
         kLate,
         kRefusedTrackOccupied},
        {"P1CC with nobody on P1", kP1CC, kRouteSet, {}, kLate, kRefusedNoTrain},
        {"P1CC at its departure time", kP1CC, kRouteSet, {{kBoundForCC, kOnP1}}, 710, kRefusedTooEarly},

        {"P2CC wrong exit", kP2CC, kRouteSet, {{kBoundForZR, kOnP2}}, kLate, kRefusedWrongWay},
        {"P2CC without route", kP2CC, kNoRoute, {{kBoundForCC, kOnP2}}, kLate, kRefusedNoRoute},
        {"P2CC while a train waits before CC",
         kP2CC,
         kRouteSet,
         {{kBoundForCC, kOnP2}, {kBoundForRL, kBeforeCC}},
         kLate,
         kRefusedTrackOccupied},
        {"P2CC with nobody on P2", kP2CC, kRouteSet, {}, kLate, kRefusedNoTrain},
        {"P2CC at its departure time", kP2CC, kRouteSet, {{kBoundForCC, kOnP2}}, 710, kRefusedTooEarly},

        {"P2RL wrong exit", kP2RL, kRouteSet, {{kBoundForZR, kOnP2}}, kLate, kRefusedWrongWay},
        {"P2RL without route", kP2RL, kNoRoute, {{kBoundForRL, kOnP2}}, kLate, kRefusedNoRoute},
        {"P2RL while a train waits before RL",
         kP2RL,
         kRouteSet,
         {{kBoundForRL, kOnP2}, {kBoundForZR, kBeforeRL}},
         kLate,
         kRefusedTrackOccupied},
        {"P2RL with nobody on P2", kP2RL, kRouteSet, {}, kLate, kRefusedNoTrain},
        {"P2RL at its departure time", kP2RL, kRouteSet, {{kBoundForRL, kOnP2}}, 720, kRefusedTooEarly},

        {"P3RL wrong exit", kP3RL, kRouteSet, {{kBoundForCC, kOnP3}}, kLate, kRefusedWrongWay},
        {"P3RL without route", kP3RL, kNoRoute, {{kBoundForRL, kOnP3}}, kLate, kRefusedNoRoute},
        {"P3RL while a train waits before RL",
         kP3RL,
         kRouteSet,
         {{kBoundForRL, kOnP3}, {kBoundForZR, kBeforeRL}},
         kLate,
         kRefusedTrackOccupied},
        {"P3RL with nobody on P3", kP3RL, kRouteSet, {}, kLate, kRefusedNoTrain},
        {"P3RL at its departure time", kP3RL, kRouteSet, {{kBoundForRL, kOnP3}}, 720, kRefusedTooEarly},
    };
    for (const RefusalCase& c : cases) {
        // Rows share one fixture, so trains and routes of the previous row must be cleared first.
        SetUp();
        // Setting only this movement's segments proves that its route is enough by itself, with no
        // help from others.
        SetOnly(c.routeSet ? RouteSegments(c.movement) : std::vector<int>{});
        for (auto [train, location] : c.trains) Place(train, location);
        game.clock = c.clock;
        // The copy is taken after the setup, so any difference found below was made by MoveTrain.
        const GameState before = game;

        MoveTrain(c.movement);

        EXPECT_EQ(host.RefusalSeen(), RefusalMessage(c.refusal).Bytes()) << c.what;
        // A refusal must have no side effects, so all three parts of the state that a movement
        // involves are compared, even though only trains and places change on success.
        EXPECT_TRUE(game.trains == before.trains) << c.what;
        EXPECT_TRUE(game.holdingPlaces == before.holdingPlaces) << c.what;
        EXPECT_TRUE(game.segments == before.segments) << c.what;
    }
}

// The expected end of an order that passes all checks. Departures end at a neighbour station,
// arrivals on a track.
struct SuccessCase {
    std::string what;
    MovementCode movement;
    int train;
    LocationCode from;
    Tick clock;
    LocationCode to;
};

TEST_F(Movements, MovementTakesTheTrainOnAndEmptiesItsPlace) {
    const std::vector<SuccessCase> cases = {
        {"ZRP3", kZRP3, kBoundForRL, kBeforeZR, kLate, kOnP3},
        {"ZRP2", kZRP2, kBoundForRL, kBeforeZR, kLate, kOnP2},
        {"ZRP1", kZRP1, kBoundForCC, kBeforeZR, kLate, kOnP1},
        {"CCP2 bound for ZR", kCCP2, kBoundForZR, kBeforeCC, kLate, kOnP2},
        {"CCP2 bound for CC", kCCP2, kBoundForCC, kBeforeCC, kLate, kOnP2},
        {"CCP2 bound for RL", kCCP2, kBoundForRL, kBeforeCC, kLate, kOnP2},
        {"RLP2 bound for ZR", kRLP2, kBoundForZR, kBeforeRL, kLate, kOnP2},
        {"RLP2 bound for CC", kRLP2, kBoundForCC, kBeforeRL, kLate, kOnP2},
        {"RLP2 bound for RL", kRLP2, kBoundForRL, kBeforeRL, kLate, kOnP2},
        {"RLP3", kRLP3, kBoundForRL, kBeforeRL, kLate, kOnP3},
        {"P2ZR one tick after its departure time", kP2ZR, kBoundForZR, kOnP2, 701, kAtSzczawne},
        {"P1CC", kP1CC, kBoundForCC, kOnP1, 711, kAtDuszatyn},
        {"P2CC", kP2CC, kBoundForCC, kOnP2, kLate, kAtDuszatyn},
        {"P2RL", kP2RL, kBoundForRL, kOnP2, 721, kAtKomancza},
        {"P3RL", kP3RL, kBoundForRL, kOnP3, kLate, kAtKomancza},
    };
    // The bystander shows that a movement touches nothing but its own train and places.
    constexpr int kBystander = 10;  // another train standing elsewhere
    for (const SuccessCase& c : cases) {
        SetUp();
        SetOnly(RouteSegments(c.movement));
        Place(c.train, c.from);
        // The bystander starts on P1 and steps to the next location code while it would stand on
        // either end of the movement. Only ZRP1, which ends on P1, and P1CC, which starts there,
        // push it further. The stepping relies on the codes after P1 being holding places too.
        LocationCode bystanderAt = kOnP1;
        while (bystanderAt == c.from || bystanderAt == c.to) bystanderAt = static_cast<LocationCode>(bystanderAt + 1);
        Place(kBystander, bystanderAt);
        game.clock = c.clock;
        const GameState before = game;

        MoveTrain(c.movement);

        // This is a reference into the live state, so it shows the train after the move, while
        // `before` is a copy.
        const TrainRecord& t = game.trains[c.train];
        // HoldingPlaceOf gives 0 for a neighbour station, so a nonzero result means that the train
        // ended inside the station.
        const bool arrival = HoldingPlaceOf(c.to) != 0;
        EXPECT_EQ(host.RefusalSeen(), "") << c.what;
        EXPECT_EQ(t.location, c.to) << c.what;
        // The two flags exclude each other here: an arrival sets only the first, a departure only
        // the second.
        EXPECT_EQ(t.arrived, arrival) << c.what;
        EXPECT_EQ(t.departed, !arrival) << c.what;
        // Every place is checked, so the one the train left must be empty as well. For ZRP3 that
        // means the bystander on P1, train 3 on P3 and no train in the other four. After a
        // departure only the bystander remains.
        for (int p = 1; p <= 6; ++p) {
            Byte expected = p == HoldingPlaceOf(bystanderAt) ? kBystander : kNoTrain;
            if (arrival && p == HoldingPlaceOf(c.to)) expected = static_cast<Byte>(c.train);
            EXPECT_EQ(int{game.holdingPlaces[p].occupant}, int{expected}) << c.what << ", place " << p;
        }
        // Trains are numbered from 1. All but the moved one must be unchanged, the bystander
        // included.
        for (int i = 1; i <= kTrainCount; ++i) {
            if (i != c.train) {
                EXPECT_TRUE(game.trains[i] == before.trains[i]) << c.what << ", train " << i;
            }
        }
        EXPECT_TRUE(game.segments == before.segments) << c.what << ": a route stays set";
    }
}

// Movements are numbered 1 to 14, and the codes tried lie outside that range. A train is waiting
// and every segment is set, so a code mistaken for a real movement would have something to move.
// Unchanged host time shows that no refusal was displayed, since a refusal takes about two
// seconds.
TEST_F(Movements, CodesOutsideTheMovementsDoNothing) {
    Place(kBoundForRL, kBeforeZR);
    for (bool& s : game.segments) s = true;
    const std::uint64_t start = host.Elapsed();
    for (int code : {0, 15, 200, 255}) MoveTrain(static_cast<MovementCode>(code));
    EXPECT_EQ(host.Elapsed(), start);
    EXPECT_EQ(host.RefusalSeen(), "");
    EXPECT_EQ(game.trains[kBoundForRL].location, kBeforeZR);
}

// Texts are compared as code page 852 bytes, where each Polish letter takes one byte. All are
// padded to 39 cells, so a shorter message fully covers a longer one.
TEST_F(Movements, RefusalMessagesAreTheGamesTexts) {
    const std::vector<std::pair<RefusalCode, std::string>> cases = {
        {kRefusedNoRoute, CP852(" Nie ustawiona droga dla pociągu.      ")},
        {kRefusedNoTrain, CP852(" Nie ma żadnego pociągu.               ")},
        {kRefusedTrackOccupied, CP852(" Tor jest zajęty.                      ")},
        {kRefusedTooEarly, CP852(" Jeszcze za wcześnie.                  ")},
        {kRefusedWrongWay, CP852(" Błędna droga.                         ")},
        {kRefusedNoExitToZagorz, CP852(" Z tego toru nie ma wyjazdu do Zagórza.")},
        {kRefusedReverseDirection, CP852(" Odwrotny kierunek ruchu.              ")},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(RefusalMessage(code).Bytes(), text) << int{code};
        EXPECT_EQ(RefusalMessage(code).size, 39u) << int{code};
    }
    // Codes that stand for no refusal, including some close to the real ones, must give an empty
    // text.
    for (int code : {0, 1, 200, 206, 209, 255})
        EXPECT_TRUE(RefusalMessage(static_cast<RefusalCode>(code)).empty()) << code;
}

// Host time counts hundredths of a second, so two seconds are 200. The message must be readable
// for the whole wait, and the line must be cleared right after it.
TEST_F(Movements, RefusalStaysTwoSecondsThenTheLineIsBlanked) {
    // Marks the last two columns of the line, which the blanking must leave alone: it covers
    // columns 1 to 78 only.
    PutCell(79, 25, 0x1E, '#');
    PutCell(80, 25, 0x1E, '#');
    // This key arrives during the wait. It must neither cut the message short nor be lost, as the
    // last two checks confirm.
    host.TypeAfter(50, "x");
    const std::uint64_t start = host.Elapsed();

    ShowRefusal(kRefusedTooEarly);

    const std::string message = RefusalMessage(kRefusedTooEarly).Bytes();
    // Without any reading the loop below would check nothing and back() would have no element to
    // return, so the test stops here in that case.
    ASSERT_FALSE(host.readings.empty());
    for (const auto& r : host.readings) {
        EXPECT_EQ(r.chars.substr(0, 39), message) << "at " << r.elapsed;
        // Every reading must show the message in attribute 0x4E, yellow on red, across all 39
        // cells, padding included.
        EXPECT_EQ(r.attrs.substr(0, 39), std::string(39, '\x4E')) << "at " << r.elapsed;
    }
    // The last reading with the message comes no earlier than 200 after the start, and the call
    // returns by 202, which leaves two hundredths of tolerance.
    EXPECT_GE(host.readings.back().elapsed - start, 200u);
    EXPECT_LE(host.Elapsed() - start, 202u);
    // Blanking resets the attribute as well as the character, so no red strip remains where the
    // message stood.
    for (int c = 1; c <= 78; ++c) {
        EXPECT_EQ(host.CharAt(c, 25), ' ') << c;
        EXPECT_EQ(host.AttrAt(c, 25), 0x0F) << c;
    }
    for (int c : {79, 80}) {
        EXPECT_EQ(host.CharAt(c, 25), '#') << c;
        EXPECT_EQ(host.AttrAt(c, 25), 0x1E) << c;
    }
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'x');
}

}  // namespace
}  // namespace semator::testing
