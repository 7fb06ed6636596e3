// The invariant checker: a sound game passes, and each broken rule is named.
#include <functional>

#include "console/video.h"
#include "interlocking/station_refresh.h"
#include "pc/machine.h"
#include "shell/invariants.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

// The cases keep one order: SetUpGame, TakeBaseline, the change, then BrokenInvariant. The
// baseline has to come before the change, because the rules on clock and lateness compare the two
// moments. An empty answer means that no rule was broken.
class Invariants : public Fresh {
protected:
    // A fresh timetable with the station refreshed once: every rule holds.
    void SetUpGame() {
        // The cases of a test share one game, so whatever the previous case broke has to be wiped
        // first.
        ResetEverything(host);
        BuildTimetable();
        RefreshStation();
    }
};

TEST_F(Invariants, SoundStatesPass) {
    struct Case {
        const char* name;
        Checkpoint at;
        std::function<void()> change;  // made after the baseline is taken
    };
    const Case cases[] = {
        {"fresh game after a key", Checkpoint::kAfterKey, [] {}},
        {"a pass moves the clock by one and renews lateness", Checkpoint::kAfterPass,
         [] {
             // One tick after train 1 was due, its lateness must be 1, the clock less the arrival
             // time.
             game.clock = static_cast<Tick>(game.trains[1].arrivalTime + 1);
             game.trains[1].arrivalLateness = 1;
         }},
        {"trains standing where their places say", Checkpoint::kAfterKey,
         [] {
             // Place leaves the train's location and the place's occupant in agreement; a location
             // written alone is reported, as the test below shows.
             Place(1, kOnP1);
             Place(2, kBeforeZR);
             Place(3, kOnP3);
         }},
        {"conflicting segments one at a time", Checkpoint::kAfterKey,
         [] {
             // One side of each pair that the test below reports: 2 without 6, 5 without 3, 7 and
             // 14 without 9, 10 without 11.
             game.segments[2] = true;
             game.segments[5] = true;
             game.segments[7] = true;
             game.segments[14] = true;
             game.segments[10] = true;
         }},
    };
    for (const Case& c : cases) {
        SetUpGame();
        InvariantBaseline before = TakeBaseline();
        // The change of this case jumps to train 1's arrival time plus one. The baseline is moved
        // to the arrival time itself, so that the clock is seen to advance by a single tick.
        if (c.at == Checkpoint::kAfterPass) before.clock = static_cast<Tick>(game.trains[1].arrivalTime);
        c.change();
        EXPECT_EQ(BrokenInvariant(before, c.at), "") << c.name;
    }
}

TEST_F(Invariants, EachBrokenRuleIsNamed) {
    struct Case {
        Checkpoint at;
        std::function<void()> breakIt;
        std::string expected;
    };
    // Values lie just past their limits: occupant 23 with 22 trains, a holding text of 28
    // characters where 27 fit, speed levels 0 and 11. The clock starts at 628; a key must leave it
    // there and a pass must make it 629, so 628 and 630 both fail after a pass.
    const Case cases[] = {
        {Checkpoint::kAfterKey, [] { game.segments[2] = game.segments[6] = true; },
         "segments 2 and 6 are set together"},
        {Checkpoint::kAfterKey, [] { game.segments[3] = game.segments[5] = true; },
         "segments 3 and 5 are set together"},
        {Checkpoint::kAfterKey, [] { game.segments[7] = game.segments[9] = true; },
         "segments 7 and 9 are set together"},
        {Checkpoint::kAfterKey, [] { game.segments[9] = game.segments[14] = true; },
         "segments 9 and 14 are set together"},
        {Checkpoint::kAfterKey, [] { game.segments[10] = game.segments[11] = true; },
         "segments 10 and 11 are set together"},
        {Checkpoint::kAfterKey, [] { game.trains[3].location = kOnP1; },
         "place 1 has occupant 0 but train 3 stands there"},
        {Checkpoint::kAfterKey, [] { game.holdingPlaces[kPlaceZR].occupant = 5; },
         "place 4 has occupant 5 but no train stands there"},
        {Checkpoint::kAfterKey,
         [] {
             // Train 4 is placed properly, so it is the second train at place 2 that breaks the
             // rule.
             Place(4, kOnP2);
             game.trains[9].location = kOnP2;
         },
         "train 4 and train 9 both stand at place 2"},
        {Checkpoint::kAfterKey, [] { game.holdingPlaces[kPlaceRL].occupant = 23; },
         "place 6 has occupant 23, no such train"},
        {Checkpoint::kAfterKey, [] { game.holdingPlaces[kPlaceCC].holdingText = "1234567890123456789012345678"_cp; },
         "the holding text of place 5 is longer than 27"},
        {Checkpoint::kAfterKey, [] { ++game.clock; }, "the clock went from 628 to 629 during a key"},
        {Checkpoint::kAfterPass, [] {}, "the clock went from 628 to 628 in one pass"},
        {Checkpoint::kAfterPass, [] { game.clock += 2; }, "the clock went from 628 to 630 in one pass"},
        {Checkpoint::kAfterKey, [] { game.speedLevel = 0; }, "speed level 0 is outside 1..10"},
        {Checkpoint::kAfterKey, [] { game.speedLevel = 11; }, "speed level 11 is outside 1..10"},
        {Checkpoint::kAfterKey, [] { game.trains[6].arrivalLateness = 0; },
         "the arrival lateness of train 6 went down"},
        {Checkpoint::kAfterKey, [] { game.trains[7].departureLateness = 2; },
         "the departure lateness of train 7 went down"},
        {Checkpoint::kAfterPass,
         [] {
             // The clock becomes 629 and the arrival time 626, so 3 ticks have passed while the
             // lateness says 2. The clock has to advance here, or the rule on the clock would be
             // broken as well.
             ++game.clock;
             game.trains[1].arrivalTime = static_cast<Tick>(game.clock - 3);
             game.trains[1].arrivalLateness = 2;
         },
         "the arrival lateness of train 1 is not the ticks since its arrival time"},
        {Checkpoint::kAfterPass,
         [] {
             // Train 2 was due to leave at 628 and the clock now says 629, but its lateness isn't
             // renewed to 1.
             ++game.clock;
             game.trains[2].departureTime = static_cast<Tick>(game.clock - 1);
         },
         "the departure lateness of train 2 is not the ticks since its departure time"},
        {Checkpoint::kAfterKey, [] { PushScreen(); }, "a screen copy is still held"},
        {Checkpoint::kAfterKey, [] { pc::machine().video.Store(0, 'x'); }, "1 stores fell outside the video memory"},
    };
    for (const Case& c : cases) {
        SetUpGame();
        // Lateness already counted, so that it can be seen to go down.
        game.trains[6].arrivalLateness = 1;
        // Set before the baseline is taken; the case that lowers it to 2 shows that any drop
        // counts, not just a return to zero.
        game.trains[7].departureLateness = 3;
        const InvariantBaseline before = TakeBaseline();
        c.breakIt();
        // The whole message is compared, so a case also fails when a different rule is reported
        // first.
        EXPECT_EQ(BrokenInvariant(before, c.at), c.expected);
    }
}

using InvariantsDeathTest = Invariants;

// GoogleTest runs suites whose names end in DeathTest ahead of the others. In the "threadsafe"
// style the child process starts this test again from the top, so it sets up and breaks its own
// game.
TEST_F(InvariantsDeathTest, ABrokenRuleAbortsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetUpGame();
    const InvariantBaseline before = TakeBaseline();
    game.segments[10] = game.segments[11] = true;
    // Passes only if the process dies and its error output matches; the anchors allow no text
    // before or after the line.
    EXPECT_DEATH(CheckInvariants(before, Checkpoint::kAfterKey),
                 "^semator: invariant broken: segments 10 and 11 are set together\n$");
}

}  // namespace
}  // namespace semator::testing
