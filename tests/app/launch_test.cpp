/*
 * Checks how ParseLaunch turns the command line and the present time into either a Launch or a
 * message that refuses it. Most tests are tables of argument lists with the fields expected, run
 * through one loop that first checks which of the two came back. The earlier tests cover what is
 * accepted, and the last collects the refusals, so a new switch or a changed limit usually needs a
 * row in both.
 */
#include <gtest/gtest.h>

#include <variant>

#include "app/launch.h"

namespace semator::testing {
namespace {

// A fixed time makes the seeds taken from the clock predictable: /DAILY gives 20250307, and /COACH
// without another seed gives C0307093112, the month, day, hour, minute and second after a C.
constexpr LocalTime kNow{2025, 3, 7, 9, 31, 12};

// The arguments, then the fields expected of the Launch. No seed or cast is nullopt, while no
// recording is an empty string.
struct LaunchCase {
    std::vector<std::string> arguments;
    LaunchMode mode;
    std::optional<std::string> seed;
    std::string recording;
    std::optional<std::string> cast;
};

TEST(Launch, SwitchesOfSeedsReplaysAndScores) {
    using enum LaunchMode;
    // Switch names match in any case and seeds are raised to capitals, so "/seed=Tatry7" gives
    // TATRY7. Arguments that match no switch are passed over without a refusal, since others, such
    // as /MONO, share the command line.
    const LaunchCase cases[] = {
        {{}, kPlay, std::nullopt, "", std::nullopt},
        {{"/MONO", "PL=NPL"}, kPlay, std::nullopt, "", std::nullopt},
        {{"/SEED=tatry7"}, kPlay, "TATRY7", "", std::nullopt},
        {{"/seed=Tatry7"}, kPlay, "TATRY7", "", std::nullopt},
        {{"/DAILY"}, kPlay, "20250307", "", std::nullopt},
        {{"/daily"}, kPlay, "20250307", "", std::nullopt},
        // The last of two counts.
        {{"/SEED=ONE", "/SEED=TWO"}, kPlay, "TWO", "", std::nullopt},
        {{"/SEED=ONE", "/DAILY"}, kPlay, "20250307", "", std::nullopt},
        {{"/DAILY", "/SEED=ONE"}, kPlay, "ONE", "", std::nullopt},
        // Whole arguments only.
        {{"/DAILYX", "/SEEDS=X", "SEED=X", "/SCORE", "REPLAY=x"}, kPlay, std::nullopt, "", std::nullopt},
        // A file keeps the case of its name.
        {{"/replay=Shift.rec"}, kReplay, std::nullopt, "Shift.rec", std::nullopt},
        {{"/REPLAY=a.rec", "/cast=A.cast"}, kReplay, std::nullopt, "a.rec", "A.cast"},
        {{"/CAST=a.cast", "/REPLAY=a.rec"}, kReplay, std::nullopt, "a.rec", "a.cast"},
        {{"/VERIFY=/tmp/x y.rec"}, kVerify, std::nullopt, "/tmp/x y.rec", std::nullopt},
        {{"/REPLAY=a", "/REPLAY=b"}, kReplay, std::nullopt, "b", std::nullopt},
        {{"/scores"}, kScores, std::nullopt, "", std::nullopt},
        {{"/SCORES", "/DAILY"}, kScores, "20250307", "", std::nullopt},
        // A coached shift has a seed, so that the coach knows its late running ahead.
        {{"/COACH"}, kPlay, "C0307093112", "", std::nullopt},
        {{"/coach", "/SEED=TATRY"}, kPlay, "TATRY", "", std::nullopt},
        {{"/DAILY", "/Coach"}, kPlay, "20250307", "", std::nullopt},
        {{"/COACHES"}, kPlay, std::nullopt, "", std::nullopt},
    };
    for (const LaunchCase& c : cases) {
        // The first row has no arguments, so arguments[0] must not be read for it.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        const auto parsed = ParseLaunch(c.arguments, kNow);
        // The message is fetched only when the check fails, and then the variant does hold a
        // string; fetched at other times, std::get would throw.
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << shown << ": " << std::get<std::string>(parsed);
        const Launch& launch = std::get<Launch>(parsed);
        EXPECT_EQ(launch.mode, c.mode) << shown;
        EXPECT_EQ(launch.seedCode, c.seed) << shown;
        EXPECT_EQ(launch.recordingPath, c.recording) << shown;
        EXPECT_EQ(launch.castPath, c.cast) << shown;
    }
}

// The game reads its level itself; the launch only holds the switch to its values.
TEST(Launch, ALevelGoesWithANewShiftOfAnySeed) {
    struct Case {
        std::vector<std::string> arguments;
        // Nullopt means no level was given, which differs from a refused one: 0, 6 and 12 are
        // refusals in the last test.
        std::optional<Byte> level;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"/LEVEL=1"}, 1},
        {{"/level=5", "/DAILY"}, 5},
        {{"/LEVEL=2", "/LEVEL=4", "/DEMO"}, 4},
        {{"/LEVELS=3", "LEVEL=3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLaunch(c.arguments, kNow);
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Launch>(parsed).level, c.level);
    }
}

TEST(Launch, FromIsAGameTimeOfTheShiftForAReplayInTheTerminal) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<Tick> from;  // none: refused
    };
    // A tick is half a minute counted from midnight: 11:00 is 660 minutes, so 1320, and 05:14 is
    // 314 minutes, so 628. The rows on either side of the limits show that 05:14 and 12:05 are the
    // first and last times taken. The hour needs two digits, and the switch goes only with /REPLAY
    // and without /CAST.
    const Case cases[] = {
        {{"/REPLAY=a.rec", "/FROM=11:00"}, 1320},
        {{"/from=05:14", "/replay=a.rec"}, 628},
        {{"/REPLAY=a.rec", "/FROM=12:05"}, 1450},
        {{"/REPLAY=a.rec", "/FROM=05:13"}, std::nullopt},
        {{"/REPLAY=a.rec", "/FROM=12:06"}, std::nullopt},
        {{"/REPLAY=a.rec", "/FROM=9:30"}, std::nullopt},
        {{"/REPLAY=a.rec", "/FROM=09:60"}, std::nullopt},
        {{"/REPLAY=a.rec", "/FROM="}, std::nullopt},
        {{"/FROM=09:30"}, std::nullopt},
        {{"/VERIFY=a.rec", "/FROM=09:30"}, std::nullopt},
        {{"/REPLAY=a.rec", "/CAST=a.cast", "/FROM=09:30"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLaunch(c.arguments, kNow);
        const std::string shown = c.arguments.back();
        // A refusal holds no Launch, so the loop must move on before the checks below. The message
        // has to name /FROM= even where the time is good and the other switches are what rule it
        // out.
        if (!c.from) {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << shown;
            EXPECT_NE(std::get<std::string>(parsed).find("/FROM="), std::string::npos) << shown;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << shown << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Launch>(parsed).from, c.from) << shown;
    }
}

TEST(Launch, TheDemoGoesWithANewShiftOfAnySeed) {
    // The first list spells out its type because the loop deduces the element type from it; bare
    // braces alone give nothing to deduce from.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/DEMO"}, {"/demo", "/SEED=TATRY"}, {"/DAILY", "/Demo", "/MONO"}}) {
        const auto parsed = ParseLaunch(arguments, kNow);
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << arguments[0];
        EXPECT_TRUE(std::get<Launch>(parsed).demo);
        EXPECT_EQ(std::get<Launch>(parsed).mode, LaunchMode::kPlay);
    }
    // Near misses are ignored, not refused; if they were refused, std::get would throw here.
    EXPECT_FALSE(std::get<Launch>(ParseLaunch({"/DEMOS", "DEMO"}, kNow)).demo);
}

TEST(Launch, TheBoardShowsTheDaysBoardTakesTheShiftOfTheDayOrAKeptRecording) {
    using enum LaunchMode;
    struct Case {
        std::vector<std::string> arguments;
        LaunchMode mode;
        std::optional<std::string> seed;
        std::string recording;
    };
    // /BOARD alone shows the board, with /DAILY it plays the day's shift, and with /SUBMIT it
    // sends a recording. The pairs appear in both orders, as the mode must not depend on which
    // switch comes first.
    const Case cases[] = {
        {{"/BOARD=http://b:8080"}, kBoard, std::nullopt, ""},
        {{"/board=http://b:8080", "/PLAYER=Anna"}, kBoard, std::nullopt, ""},
        {{"/BOARD=http://b:8080", "/DAILY"}, kPlay, "20250307", ""},
        {{"/DAILY", "/Board=http://b"}, kPlay, "20250307", ""},
        {{"/BOARD=http://b", "/SUBMIT=Shift.rec"}, kSubmit, std::nullopt, "Shift.rec"},
        {{"/SUBMIT=Shift.rec", "/BOARD=http://b"}, kSubmit, std::nullopt, "Shift.rec"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLaunch(c.arguments, kNow);
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << c.arguments[0] << ": " << std::get<std::string>(parsed);
        const Launch& launch = std::get<Launch>(parsed);
        EXPECT_EQ(launch.mode, c.mode) << c.arguments[0];
        EXPECT_EQ(launch.seedCode, c.seed) << c.arguments[0];
        EXPECT_EQ(launch.recordingPath, c.recording) << c.arguments[0];
        // The address must be kept in all three modes, not just when the board is shown.
        EXPECT_TRUE(launch.board) << c.arguments[0];
    }
    EXPECT_EQ(std::get<Launch>(ParseLaunch({"/BOARD=http://b", "/PLAYER=Anna"}, kNow)).player, "Anna");
    EXPECT_FALSE(std::get<Launch>(ParseLaunch({"/DAILY"}, kNow)).board);
}

TEST(Launch, WhatCannotBeTakenIsOneLineNamingTheSwitch) {
    struct Case {
        std::vector<std::string> arguments;
        // Either the switch or the value refused, whichever the message must contain.
        const char* named;  // in the message
    };
    // A switch that lacks its partner is answered with the partner's name: /CAST= alone names
    // /REPLAY=, and /SUBMIT= or /PLAYER= alone names /BOARD=. Of two that exclude each other, the
    // row says which one is named. The long values test the length limits: the seed has 13
    // characters and the player's name 17.
    const Case cases[] = {
        {{"/SEED="}, "/SEED="},
        {{"/SEED=abc-1"}, "abc-1"},
        {{"/SEED=thirteenchars"}, "thirteenchars"},
        {{"/seed=a b"}, "a b"},
        {{"/REPLAY="}, "/REPLAY="},
        {{"/VERIFY="}, "/VERIFY="},
        {{"/CAST="}, "/CAST="},
        {{"/CAST=a.cast"}, "/REPLAY="},
        {{"/VERIFY=a", "/CAST=a.cast"}, "/CAST="},
        {{"/REPLAY=a", "/VERIFY=b"}, "/VERIFY="},
        {{"/SCORES", "/REPLAY=b"}, "/SCORES"},
        {{"/REPLAY=a", "/SEED=X"}, "/SEED="},
        {{"/DAILY", "/VERIFY=a"}, "/DAILY"},
        {{"/DEMO", "/VERIFY=a"}, "/DEMO"},
        {{"/SCORES", "/demo"}, "/SCORES"},
        {{"/BOARD="}, "/BOARD="},
        {{"/SUBMIT="}, "/SUBMIT="},
        {{"/SUBMIT=a.rec"}, "/BOARD="},
        {{"/BOARD=http://x", "/SEED=TATRY"}, "/SEED="},
        {{"/BOARD=http://x", "/DEMO", "/DAILY"}, "/DEMO"},
        {{"/BOARD=http://x", "/COACH"}, "/COACH"},
        {{"/BOARD=http://x", "/VERIFY=a"}, "/VERIFY="},
        {{"/BOARD=http://x", "/SCORES"}, "/SCORES"},
        {{"/BOARD=http://x", "/SUBMIT=a", "/DAILY"}, "/DAILY"},
        {{"/PLAYER=Anna"}, "/BOARD="},
        {{"/BOARD=http://x", "/PLAYER=Ann a"}, "Ann a"},
        {{"/BOARD=http://x", "/PLAYER=ABCDEFGHIJKLMNOPQ"}, "/PLAYER="},
        {{"/LEVEL=0"}, "/LEVEL="},
        {{"/LEVEL=6"}, "/LEVEL="},
        {{"/level=12"}, "/LEVEL="},
        {{"/LEVEL="}, "/LEVEL="},
        {{"/REPLAY=a", "/LEVEL=2"}, "/LEVEL="},
        {{"/LEVEL=3", "/VERIFY=a"}, "/LEVEL="},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLaunch(c.arguments, kNow);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.arguments[0];
        const std::string& message = std::get<std::string>(parsed);
        EXPECT_EQ(message.find('\n'), std::string::npos);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(message.rfind("semator: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace semator::testing
