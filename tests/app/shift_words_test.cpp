// What the reports say of a shift's par: the result line's costliest train and /VERIFY='s part.
#include "app/shift_words.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/kept_shift.h"
#include "app/replays.h"
#include "recording/recording.h"
#include "shell/ending.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"
#include "support/play.h"
#include "support/recorded_play.h"

namespace semator::testing {
namespace {

TEST(ShiftWords, OneMinuteIsSingular) {
    // 21 is there because only 1 itself is singular, not each number that ends in 1.
    const std::pair<long, const char*> cases[] = {
        {0, "0 minutes"}, {1, "1 minute"}, {2, "2 minutes"}, {21, "21 minutes"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(MinutesText(minutes), text);
}

TEST(ShiftWords, TimesToTheHalfMinuteAndNumbersWithoutTheirSpaces) {
    // 700 ticks are 350 minutes, 05:50, and the odd tick adds 30 seconds.
    EXPECT_EQ(TickTime(700), "05:50:00");
    EXPECT_EQ(TickTime(701), "05:50:30");
    // The result is read from the shared game state, so the timetable has to be built first.
    BuildTimetable();
    const ShiftResult result = ResultOfThisShift(0);
    EXPECT_EQ(result.trains[1].number, "3264");
    EXPECT_EQ(result.trains[12].number, "612");
    // Only the padding goes: the space inside a number stays.
    EXPECT_EQ(result.trains[2].number, "E 371");
}

// A shift in which nobody sends a train out: each train that left late is told with its minutes,
// its part of the par and when the par's plan sends it out.
class ParOfAShiftLeftAlone : public ::testing::Test {
protected:
    // Records the shift, replays it and keeps the replay's result, then looks for the par of that
    // same morning. The replay also leaves the global game at the end of the shift, where a test
    // reads the departure times. If an assertion fails here, the test body does not run.
    void SetUp() override {
        ScriptedHost host;
        host.Type("++++");
        AnswerShiftEnd(host);
        const RecordedShift played = RecordShift(host, std::string("TATRY"));
        ASSERT_TRUE(played.exited);
        recording = played.recording;
        const ReplayedShift replayed = ReplayShift(recording);
        ASSERT_TRUE(replayed.inStep);
        result = replayed.result;
        // A par belongs to a shift that was played out, so this is checked before one is sought.
        ASSERT_TRUE(result.RanToItsEnd());
        par = FindPar(FactsOf(result));
    }
    std::vector<std::uint8_t> recording;
    ShiftResult result;
    // Holds the least delay, the lateness it leaves each train with, and the plan of codes that
    // reaches it. Its latenesses are indexed by train as those of the result are.
    Par par;
};

TEST_F(ParOfAShiftLeftAlone, VerifyTellsEachLateTrainAgainstThePar) {
    const long total = result.totalDelayMinutes;
    // Strictly more than the par, so that there are avoidable minutes to report.
    ASSERT_GT(total, par.minutes);
    auto opened = RecordingReader::Open(recording);
    const std::string report = VerifyReport("shift.rec", std::get<RecordingReader>(opened).Header(), result);
    EXPECT_NE(
        report.find("\nPar: " + std::to_string(par.minutes) + " minutes, the least any player could have reached; " +
                    std::to_string(total - par.minutes) + " avoidable\n"),
        std::string::npos)
        << report;
    const std::vector<TrainAgainstPar> late = TrainsAgainstParOf(result, par);
    // The sum below needs this: a train that left on time would be absent from the list, and its
    // part of the par with it.
    EXPECT_EQ(late.size(), static_cast<std::size_t>(kTrainCount)) << "nobody left on time";
    // Every train is late here, so the parts of the trains add up to the par; each is what the
    // train's lateness counts in the par's plan.
    long parts = 0;
    for (const TrainAgainstPar& t : late) {
        parts += t.parMinutes;
        EXPECT_EQ(t.parMinutes, CountedMinutes(par.outcome.lateness[t.train])) << t.train;
    }
    EXPECT_EQ(parts, par.minutes);
    for (const TrainAgainstPar& t : late) {
        char row[128];
        // The columns are the minutes lost, the train's part of the par and the time the plan
        // sends it. The newlines at both ends make it a whole row.
        std::snprintf(row, sizeof row, "\n%-6s  %9ld  %19ld  %15s\n", result.trains[t.train].number.c_str(), t.minutes,
                      t.parMinutes, TickTime(t.parSentAt).c_str());
        EXPECT_NE(report.find(row), std::string::npos) << row << report;
        // The list counts minutes, while the result holds the lateness in ticks.
        EXPECT_EQ(t.minutes, CountedMinutes(result.trains[t.train].departureLateness));
        EXPECT_GT(t.parSentAt, game.trains[t.train].departureTime) << "the plan sends it after its time";
    }
    // The plan, moment by moment, ends the report.
    const std::size_t plan = report.find("The par's plan, the codes typed at each moment:\n");
    ASSERT_NE(plan, std::string::npos);
    // The search starts at the plan's heading because the table above it prints times in the same
    // form. Only the plan's first step is looked for.
    EXPECT_NE(report.find(TickTime(par.plan.front().at.clock) + "  " + par.plan.front().code, plan), std::string::npos)
        << report.substr(plan, 200);
}

TEST_F(ParOfAShiftLeftAlone, TheResultLineNamesTheTrainThatLostTheMost) {
    // Only the ending and the delay are set by hand. FindParOf has to fill in the par, the
    // costliest train and what it lost, and the checks compare these with values worked out
    // separately from the fixture's par.
    PlayedShift shift;
    shift.ranToItsEnd = true;
    shift.totalDelay = result.totalDelayMinutes;
    FindParOf(shift, result);
    ASSERT_TRUE(shift.par);
    EXPECT_EQ(*shift.par, par.minutes);
    const std::optional<TrainAgainstPar> costliest = CostliestTrain(TrainsAgainstParOf(result, par));
    ASSERT_TRUE(costliest);
    // Trains may tie for the greatest loss, so this asks only that none lost more.
    for (const TrainAgainstPar& t : TrainsAgainstParOf(result, par)) EXPECT_LE(t.Lost(), costliest->Lost());
    EXPECT_EQ(shift.costliestTrain, result.trains[costliest->train].number);
    EXPECT_EQ(shift.costliestLost, costliest->Lost());
    // With a delay of 50 and a par of 30, for instance, the line would say "par 30 (20 avoidable;"
    // and then name the train and its loss.
    EXPECT_NE(ResultLine(shift, {}).find(", par " + std::to_string(par.minutes) + " (" +
                                         std::to_string(shift.totalDelay - par.minutes) + " avoidable; " +
                                         shift.costliestTrain + " lost " + std::to_string(shift.costliestLost) + ")"),
              std::string::npos)
        << ResultLine(shift, {});
}

}  // namespace
}  // namespace semator::testing
