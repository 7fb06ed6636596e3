// What a shift came to, as the program hands it back: how it ended, where the clock stood, the
// total and each train, read once as the program ends.
#include "shell/shift_result.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "app/kept_shift.h"
#include "app/replays.h"
#include "host/scripted_host.h"
#include "pc/program_exit.h"
#include "recording/recording.h"
#include "shell/program.h"
#include "shell/reset.h"
#include "simulation/delay.h"
#include "state/game_state.h"
#include "support/play.h"
#include "support/recorded_play.h"

namespace semator::testing {
namespace {

constexpr std::uint64_t kDay = kHundredthsPerDay;

bool UnwoundByTheScript(const ShiftResult& result) {
    if (!result.unwoundBy) return false;
    try {
        std::rethrow_exception(result.unwoundBy);
    } catch (const ScriptEnded&) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST(ShiftResult, SaysHowEachShiftEnded) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string keys;
        bool toTheEnd;            // the end-of-shift prompt answered
        std::uint64_t timeLimit;  // of virtual time, in hundredths
        ShiftEnding ending;
        bool unwound;
    };
    const Case cases[] = {
        {"the help", {"/?"}, "", false, kDay, ShiftEnding::kNotBegun, false},
        {"quit at once", {}, "Qyk", false, kDay, ShiftEnding::kEndedEarly, false},
        {"a script that runs out a minute in", {}, "+", false, 6000, ShiftEnding::kEndedEarly, true},
        {"a shift to its end", {}, "++++", true, kDay, ShiftEnding::kRanToItsEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.arguments = c.arguments;
        host.timeLimit = c.timeLimit;
        host.Type(c.keys);
        if (c.toTheEnd) AnswerShiftEnd(host);
        const ShiftResult result = PlayShift(host);
        EXPECT_EQ(result.ending, c.ending);
        EXPECT_EQ(UnwoundByTheScript(result), c.unwound);
        // The value is the game as the program left it.
        EXPECT_EQ(result.clock, game.clock);
        EXPECT_EQ(result.totalDelayMinutes, TotalDelayMinutes());
        for (int i = 1; i <= kTrainCount; ++i) {
            EXPECT_EQ(result.trains[i].departureLateness, game.trains[i].departureLateness);
            EXPECT_EQ(result.trains[i].arrivalLateness, game.trains[i].arrivalLateness);
            EXPECT_EQ(result.trains[i].arrivalTime, game.trains[i].arrivalTime);
        }
        if (c.ending == ShiftEnding::kRanToItsEnd) {
            EXPECT_GT(result.clock, result.shiftEnd);
            EXPECT_GT(result.totalDelayMinutes, 0) << "nobody sent a train out";
            EXPECT_NE(result.speedsUsed & (1u << kFastestSpeed), 0u) << "the shift was played at speed 1";
        }
        if (c.ending == ShiftEnding::kEndedEarly) {
            // Quit at once: still at the start; the script ran out a minute in, some ticks on.
            if (c.unwound) {
                EXPECT_GT(result.clock, kShiftStart);
            } else {
                EXPECT_EQ(result.clock, kShiftStart);
            }
        }
    }
}

// Verifying and keeping read the value, not the game: a fresh machine in between changes nothing.
TEST(ShiftResult, TheReportsOfAShiftNeedNoGameBehindThem) {
    ScriptedHost host;
    host.Type("++++");
    AnswerShiftEnd(host);
    const RecordedShift played = RecordShift(host, std::string("TATRY"));
    ASSERT_TRUE(played.exited);
    ASSERT_TRUE(played.result.RanToItsEnd());
    auto opened = RecordingReader::Open(played.recording);
    const RecordingHeader header = std::get<RecordingReader>(opened).Header();

    const std::string report = VerifyReport("shift.rec", header, played.result);
    const PlayedShift kept = PlayedShiftOf(played.result);
    ScriptedHost other;
    ResetEverything(other);
    EXPECT_EQ(VerifyReport("shift.rec", header, played.result), report);
    const PlayedShift keptAfter = PlayedShiftOf(played.result);
    EXPECT_EQ(keptAfter.totalDelay, kept.totalDelay);
    EXPECT_EQ(keptAfter.par, kept.par);
    EXPECT_EQ(keptAfter.costliestTrain, kept.costliestTrain);
    EXPECT_EQ(keptAfter.speeds, kept.speeds);
    EXPECT_TRUE(keptAfter.ranToItsEnd);
    EXPECT_EQ(kept.totalDelay, played.totalDelay);
}

}  // namespace
}  // namespace semator::testing
