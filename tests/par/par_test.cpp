// The par of a shift: the least total delay any player could reach, its plan typed into the real
// game, and the game's signalman measured against it.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "interlocking/operation_codes.h"
#include "par/par.h"
#include "shell/ending.h"
#include "shell/program.h"
#include "signalman/at_the_keys.h"
#include "simulation/late_running.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/plan_at_the_keys.h"
#include "support/play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr int kSeedsPerBlock = kUnderSanitizers ? 2 : 100;
constexpr int kBlocks = 10;

// Each train's place and departure lateness.
std::string WhereTheTrainsAre() {
    std::string where;
    for (const TrainRecord& t : game.trains) {
        where += std::to_string(t.departed ? 0 : t.location) + ":" + std::to_string(t.departureLateness) + " ";
    }
    return where;
}

std::string SpeedKeys(int speed) {
    return speed < 5 ? std::string(static_cast<std::size_t>(5 - speed), '+')
                     : std::string(static_cast<std::size_t>(speed - 5), '-');
}

class ParOverSeeds : public Fresh, public ::testing::WithParamInterface<int> {};

TEST_P(ParOverSeeds, ItsPlanReachesItInTheGameAndTheSignalmanIsNeitherBelowNorFarAbove) {
    for (int n = GetParam() * kSeedsPerBlock; n < (GetParam() + 1) * kSeedsPerBlock; ++n) {
        const std::string code = "PAR" + std::to_string(n);
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code));
        const Par par = FindPar(facts);
        EXPECT_EQ(par.outcome.minutes, par.minutes) << "the plan in thought";

        // The signalman in the game, at a speed of his own for each shift.
        SignalmanAtTheKeys signalman;
        const long signalmanMinutes = PlayAtTheKeys(signalman, code, SpeedKeys(n % 10 + 1));
        for (int i = 1; i <= kTrainCount; ++i) ASSERT_EQ(game.trains[i].arrivalTime, facts.arrivalTimes[i]) << i;
        EXPECT_LE(par.minutes, signalmanMinutes);
        EXPECT_LE(signalmanMinutes, par.minutes + 6);

        // The plan typed into the game, at the slowest speed so that each short wait takes its codes;
        // the game's trains stand at each moment where they stood in thought.
        std::map<int, std::string> inThought;
        PlayPlanInThought(facts, par.plan, [&inThought](Moment at) { inThought[at.Order()] = WhereTheTrainsAre(); });
        PlanAtTheKeys plan(par.plan);
        int momentsCompared = 0;
        plan.watch = [&](Moment at) {
            ASSERT_TRUE(inThought.contains(at.Order()))
                << "no such moment in thought: " << at.clock << "/" << int{at.lateTrain};
            EXPECT_EQ(WhereTheTrainsAre(), inThought[at.Order()]) << at.clock << "/" << int{at.lateTrain};
            ++momentsCompared;
        };
        EXPECT_EQ(PlayAtTheKeys(plan, code, SpeedKeys(10)), par.minutes);
        EXPECT_TRUE(plan.missed.empty()) << plan.missed.front().code;
        EXPECT_GT(momentsCompared, 800);
        for (int i = 1; i <= kTrainCount; ++i)
            EXPECT_EQ(game.trains[i].departureLateness, par.outcome.lateness[i]) << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, ParOverSeeds, ::testing::Range(0, kBlocks));

class ParInThought : public Fresh {};

// The shift played in thought follows the game: with nobody at the keys both end alike.
TEST_F(ParInThought, AShiftLeftAloneEndsAsInTheGame) {
    for (const std::string code : {"IDLE1", "IDLE2", "IDLE3"}) {
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code));
        const ShiftOutcome inThought = PlayPlanInThought(facts, {});
        ScriptedHost idle;
        AnswerShiftEnd(idle);
        ASSERT_EQ(RunProgram(idle, code), 0);
        EXPECT_EQ(inThought.minutes, TotalDelayMinutes());
        for (int i = 1; i <= kTrainCount; ++i) EXPECT_EQ(inThought.lateness[i], game.trains[i].departureLateness) << i;
    }
}

// Any code at any moment, the short waits of late trains included: the trains stand at each moment
// of the game where they stand in thought, and the shift ends with the same delay.
TEST_F(ParInThought, AnyCodeAtAnyMomentLeavesTheTrainsWhereTheGameLeavesThem) {
    std::vector<std::string> codes = {"", "R1", "L4", "L2", "L1", "R2", "R3", "P1", "P2", "P3", "ZR", "CC", "RL"};
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const TextView text = SegmentCodeText(static_cast<SegmentCode>(s));
        if (!text.empty()) codes.push_back(text.Bytes());
    }
    for (Byte m = 1; m <= 14; ++m) codes.push_back(MovementCodeText(static_cast<MovementCode>(m)).Bytes());
    const int shifts = kUnderSanitizers ? 2 : 30;
    int shortWaits = 0;
    for (int n = 0; n < shifts; ++n) {
        const std::string code = "ANY" + std::to_string(n);
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code));
        // One code now and then, chosen as the shift goes in thought, so that the moments of short
        // waits that come of it get codes too. One at a time: a refusal's pause may end a wait.
        std::mt19937 random(static_cast<unsigned>(n));
        std::vector<PlannedCode> plan;
        std::map<int, std::string> inThought;
        StartShiftInThought(facts);
        for (std::optional<Moment> at = Moment{}; at; at = NextMoment(*at, facts.lastTick)) {
            inThought[at->Order()] = WhereTheTrainsAre();
            if (at->lateTrain != 0) ++shortWaits;
            if (random() % (at->lateTrain != 0 ? 2 : 6) == 0) {
                plan.push_back({*at, codes[random() % codes.size()]});
                String typed;
                for (char c : plan.back().code) typed += static_cast<Byte>(c);
                ServeInThought(typed);
            }
            RefreshInThought();
        }
        const long minutesInThought = TotalDelayMinutes();
        PlanAtTheKeys keys(plan);
        keys.watch = [&](Moment at) {
            ASSERT_TRUE(inThought.contains(at.Order()))
                << "no such moment in thought: " << at.clock << "/" << int{at.lateTrain};
            ASSERT_EQ(WhereTheTrainsAre(), inThought[at.Order()]) << at.clock << "/" << int{at.lateTrain};
        };
        EXPECT_EQ(PlayAtTheKeys(keys, code, SpeedKeys(10)), minutesInThought);
        EXPECT_TRUE(keys.missed.empty());
    }
    if (!kUnderSanitizers) {
        EXPECT_GT(shortWaits, 10) << "the shifts met short waits";
    }
}

// The search's shortcuts lose nothing: telling every lateness apart, or leaving every set of
// routes open to choice at every moment, finds the same par (these shifts have one below the
// signalman's; in PAR897 the relaxed search's first plan is no play of the game).
TEST_F(ParInThought, TheThoroughSearchesFindTheSamePar) {
    if (kUnderSanitizers) GTEST_SKIP() << "some seconds of search, fifty times slower here";
    for (const std::string code : {"PAR253", "PAR897"}) {
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code));
        const Par par = FindPar(facts);
        EXPECT_LT(par.minutes, par.signalmanMinutes);
        EXPECT_EQ(FindPar(facts, {.relaxedFirst = false}).minutes, par.minutes);
        EXPECT_EQ(FindPar(facts, {.everyRoute = true}).minutes, par.minutes);
    }
}

TEST_F(ParInThought, TheTimetableAsPrintedCostsNothing) {
    ShiftFacts facts;
    BuildTimetable();
    for (int i = 1; i <= kTrainCount; ++i) facts.arrivalTimes[i] = game.trains[i].arrivalTime;
    const Par par = FindPar(facts);
    EXPECT_EQ(par.minutes, 0);
    EXPECT_EQ(par.outcome.minutes, 0);
    for (int i = 1; i <= kTrainCount; ++i) EXPECT_NE(par.outcome.sentAt[i], 0) << "train " << i << " leaves";
}

// A shift cut short is counted to its last tick: a plan that brings nobody in costs what the
// trains already due to leave are late by then.
TEST_F(ParInThought, AShiftCutShortCountsToItsLastTick) {
    ShiftFacts facts = FactsOfTheSeed(SeedValueOf("SHORT"));
    facts.lastTick = 690;  // 05:45: only 3264 has had time to come
    const Par par = FindPar(facts);
    EXPECT_EQ(par.minutes, 0);
    EXPECT_EQ(par.outcome.sentAt[1], 701 > 690 ? 0 : 701);
}

}  // namespace
}  // namespace semator::testing

namespace semator::testing {
namespace {

// The par at every level of late running: counting what the trains yet to come will cost loses
// nothing, the plan reaches the par in the real game at that level, and the signalman stays
// within a few minutes of it.
class ParAtALevel : public Fresh, public ::testing::WithParamInterface<int> {};

TEST_P(ParAtALevel, ItsPlanReachesItInTheGameAndCountingTrainsYetToComeLosesNothing) {
    const auto level = static_cast<Byte>(GetParam());
    const int seeds = kUnderSanitizers ? 1 : 6;
    for (int n = 0; n < seeds; ++n) {
        const std::string code = "LPAR" + std::to_string(n);
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code), level);
        const Par par = FindPar(facts);
        EXPECT_EQ(par.outcome.minutes, par.minutes) << "the plan in thought";
        EXPECT_EQ(FindPar(facts, {.trainsYetToCome = false}).minutes, par.minutes);

        ScriptedHost byTheSignalman(8 * 360000);
        byTheSignalman.arguments = {"/LEVEL=" + std::to_string(level)};
        SignalmanAtTheKeys signalman;
        const long signalmanMinutes = PlayAtTheKeys(byTheSignalman, signalman, code, SpeedKeys(n % 10 + 1));
        for (int i = 1; i <= kTrainCount; ++i) ASSERT_EQ(game.trains[i].arrivalTime, facts.arrivalTimes[i]) << i;
        EXPECT_LE(par.minutes, signalmanMinutes);
        EXPECT_LE(signalmanMinutes, par.minutes + 6);

        ScriptedHost byThePlan(8 * 360000);
        byThePlan.arguments = {"/LEVEL=" + std::to_string(level)};
        PlanAtTheKeys plan(par.plan);
        EXPECT_EQ(PlayAtTheKeys(byThePlan, plan, code, SpeedKeys(10)), par.minutes);
        EXPECT_TRUE(plan.missed.empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, ParAtALevel, ::testing::Range(1, kMostLateRunningLevel + 1));

// On shifts cut short, where the search with no shortcut at all is cheap, the par of every level is
// the one it finds.
TEST_F(ParInThought, AtEveryLevelTheParOfAShortShiftIsThatOfTheSearchWithoutShortcuts) {
    if (kUnderSanitizers) GTEST_SKIP() << "some seconds of search, fifty times slower here";
    int above = 0;
    for (Byte level = 1; level <= kMostLateRunningLevel; ++level) {
        for (int n = 0; n < 6; ++n) {
            const std::string code = "SHORT" + std::to_string(n);
            SCOPED_TRACE(code + " at level " + std::to_string(level));
            ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code), level);
            facts.lastTick = 1020;  // 08:30
            const Par par = FindPar(facts);
            const Par thorough = FindPar(facts, {.relaxedFirst = false, .everyRoute = true, .trainsYetToCome = false});
            EXPECT_EQ(par.minutes, thorough.minutes);
            if (par.minutes > 0) ++above;
        }
    }
    EXPECT_GT(above, 4) << "the short shifts have late running to search";
}

}  // namespace
}  // namespace semator::testing
