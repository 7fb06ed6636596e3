/*
 * Checks how ParseLaunch turns the command line into a seed code. It returns a variant, a Launch
 * when the arguments are good and a message when they aren't, and each test first asserts which of
 * the two it holds.
 */
#include <gtest/gtest.h>

#include <variant>

#include "shell/launch.h"

namespace semator::testing {
namespace {

// A fixed day keeps /DAILY predictable, with month and day padded to two digits: "20250307".
constexpr LocalDate kToday{2025, 3, 7};

TEST(Launch, SeedSwitches) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> seed;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"/MONO", "PL=NPL"}, std::nullopt},
        {{"/SEED=tatry7"}, "TATRY7"},
        {{"/seed=Tatry7"}, "TATRY7"},
        {{"/DAILY"}, "20250307"},
        {{"/daily"}, "20250307"},
        // The last of two counts.
        {{"/SEED=ONE", "/SEED=TWO"}, "TWO"},
        {{"/SEED=ONE", "/DAILY"}, "20250307"},
        {{"/DAILY", "/SEED=ONE"}, "ONE"},
        // Whole arguments only.
        {{"/DAILYX", "/SEEDS=X", "SEED=X"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLaunch(c.arguments, kToday);
        // The message is fetched only if the assertion fails; on a good result std::get would
        // throw.
        ASSERT_TRUE(std::holds_alternative<Launch>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Launch>(parsed).seedCode, c.seed) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

TEST(Launch, ABadSeedIsOneLineNamingIt) {
    // Besides an empty seed these have a hyphen, 13 characters and a blank.
    for (const char* bad : {"/SEED=", "/SEED=abc-1", "/SEED=thirteenchars", "/seed=a b"}) {
        const auto parsed = ParseLaunch({bad}, kToday);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << bad;
        const std::string& message = std::get<std::string>(parsed);
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_NE(message.find("/SEED="), std::string::npos) << message;
        // Skips the six characters of the switch: "/SEED=abc-1" must be named as "abc-1", in the
        // case it was typed.
        EXPECT_NE(message.find(std::string(bad).substr(6)), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace semator::testing
