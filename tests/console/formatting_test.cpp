/*
 * Checks number, fill and repeat formatters against tables of values and the exact bytes they must
 * give, then FindSwitch, which looks a word up in the command line. The formatter tests need no
 * machine, so they are plain tests. The FindSwitch test runs on the Fresh fixture, because its
 * words come from the emulated DOS and every case needs the machine reset on its own arguments.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/formatting.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// One row for the formatters that take a Byte. The tests print n as an int on failure, since a
// Byte sent to the stream would come out as a character.
struct ByteCase {
    Byte n;
    std::string expected;
};

TEST(TwoDigits, FillsWithZeroAndKeepsTheFirstTwoDigits) {
    // From 100 up it is the last digit that goes, not the first: 123 gives "12" and 255 gives
    // "25".
    const std::vector<ByteCase> cases = {{0, "00"},  {7, "07"},   {9, "09"},   {10, "10"},
                                         {59, "59"}, {100, "10"}, {123, "12"}, {255, "25"}};
    for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.n).Bytes(), c.expected) << int{c.n};
}

TEST(TwoWide, FillsWithSpaceAndKeepsTheFirstTwoDigits) {
    const std::vector<ByteCase> cases = {{0, " 0"}, {7, " 7"}, {12, "12"}, {199, "19"}};
    for (const auto& c : cases) EXPECT_EQ(TwoWide(c.n).Bytes(), c.expected) << int{c.n};
}

TEST(ByteText, HasNoFill) {
    const std::vector<ByteCase> cases = {{0, "0"}, {9, "9"}, {80, "80"}, {255, "255"}};
    for (const auto& c : cases) EXPECT_EQ(ByteText(c.n).Bytes(), c.expected) << int{c.n};
}

TEST(NumberText, PlainAndInWidthSix) {
    struct Case {
        Word n;
        std::string plain;
        std::string wide;
    };
    // The largest Word has five digits, so even 65535 gets one space in front in width six.
    const std::vector<Case> cases = {
        {0, "0", "     0"}, {42, "42", "    42"}, {1000, "1000", "  1000"}, {65535, "65535", " 65535"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.n).Bytes(), c.plain) << c.n;
        EXPECT_EQ(NumberText6(c.n).Bytes(), c.wide) << c.n;
    }
}

TEST(Thousands, GroupsDigitsInThreesWithTheSignInFront) {
    struct Case {
        std::int32_t n;
        std::string expected;
    };
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // A comma stands only between digits: -999 gets none after its sign, while -1450 becomes
    // "-1,450".
    const std::vector<Case> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1450, "1,450"},
        {99999, "99,999"},
        {100000, "100,000"},
        {8639999, "8,639,999"},
        {-1, "-1"},
        {-999, "-999"},
        {-1450, "-1,450"},
        {-100000, "-100,000"},
        {kMax, "2,147,483,647"},
        {kMin + 1, "-2,147,483,647"},
        // The most negative value has no positive counterpart in 32 bits; it still comes out
        // whole, in the 14 characters the text holds.
        {kMin, "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Thousands(c.n).Bytes(), c.expected) << c.n;
}

TEST(RepeatChar, GivesCountCopiesUpToEighty) {
    struct Case {
        Byte count;
        Byte character;
        std::size_t length;
    };
    // Counts above 80 are cut to 80, which the rows 81, 200 and 255 check from just past the limit
    // to the top of a Byte.
    const std::vector<Case> cases = {{0, '*', 0},    {1, '*', 1},   {3, 0xC4, 3},   {78, ' ', 78},
                                     {80, 0xCD, 80}, {81, '-', 80}, {200, ' ', 80}, {255, 0xFE, 80}};
    for (const auto& c : cases) {
        EXPECT_EQ(RepeatChar(c.count, c.character).Bytes(), std::string(c.length, static_cast<char>(c.character)))
            << int{c.count};
        // Spaces must agree with RepeatChar of a space, so the rows 78 and 200 serve both.
        if (c.character == ' ') {
            EXPECT_EQ(Spaces(c.count).Bytes(), std::string(c.length, ' ')) << int{c.count};
        }
    }
}

using FindSwitchTest = Fresh;

TEST_F(FindSwitchTest, NumbersTheLastWholeArgumentEqualToTheSwitch) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string switchText;
        Word expected;
    };
    // The expected number counts words from 1, and 0 means not found. Words are counted after
    // splitting, not as the host passed them: "/x\t/mono /MONO" is one argument but its last word
    // is number 3.
    const Case cases[] = {
        {"no arguments", {}, "/MONO", 0},
        {"the last match wins", {"/mono", "/MONO"}, "/MONO", 2},
        {"the switch in any case", {"/MONO", "x"}, "/mOnO", 1},
        {"three matches", {"/?", "a", "/?", "b"}, "/?", 3},
        {"a longer argument", {"/MONOX"}, "/MONO", 0},
        {"a shorter argument", {"/MON"}, "/MONO", 0},
        {"a slash in front", {"/PL=MAZOVIA"}, "PL=MAZOVIA", 0},
        {"a code page switch", {"pl=mazovia"}, "PL=MAZOVIA", 1},
        {"only a..z fold", {CP852("/ó")}, CP852("/Ó"), 0},
        {"one argument holding three words", {"/x\t/mono /MONO"}, "/MONO", 3},
        {"words split at control bytes", {"a\x01/mono"}, "/MONO", 2},
        {"empty arguments count for nothing", {"", "  ", "/MONO"}, "/MONO", 1},
        {"a byte above 0x7F is part of a word", {"/MONO\x81"}, "/MONO", 0},
    };
    for (const auto& c : cases) {
        // The arguments have to be in the host before the reset, or the search would run on those
        // of the case before.
        host.arguments = c.arguments;
        ResetEverything(host);  // the emulated DOS reads the command line once
        const TextView wanted(reinterpret_cast<const Byte*>(c.switchText.data()), c.switchText.size());
        EXPECT_EQ(FindSwitch(wanted), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace semator::testing
