/*
 * Checks the bounded text type and the literal that converts UTF-8 source text to code page 852.
 * The cases cover cutting at the maximum length, the 255-character limit of a concatenation,
 * comparison between texts of different maximums, and the exact bytes the literal yields. Since
 * the converted text has one byte for each character, lengths and cuts count characters.
 */
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "console/formatting.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

TEST(Text, IsCutToItsMaximumOnEveryAssignmentAndAppend) {
    struct Case {
        const char* what;
        std::function<std::string()> make;
        std::string expected;
    };
    // Each case builds its text in a function, so that construction, assignment and appending all
    // end in the same comparison of bytes. Excess characters are dropped without an error: "abc"
    // with "defg" appended in a Text<5> keeps "abcde". Appending a text to itself must add the
    // characters it held before it grew, so "abc" gives "abcab".
    const std::vector<Case> cases = {
        {"built from a longer text", [] { return Text<5>("Komańcza"_cp).Bytes(); }, CP852("Komań")},
        {"assigned a longer text",
         [] {
             Text<5> t("ab"_cp);
             t = "Szczawne"_cp;
             return t.Bytes();
         },
         "Szcza"},
        {"assigned a wider bounded text",
         [] {
             Text<3> t;
             t = Text<10>("Duszatyn"_cp);
             return t.Bytes();
         },
         "Dus"},
        {"appended past the end",
         [] {
             Text<5> t("abc"_cp);
             t += "defg"_cp;
             return t.Bytes();
         },
         "abcde"},
        {"a character appended to a full text",
         [] {
             Text<2> t("ab"_cp);
             t += Byte{'c'};
             return t.Bytes();
         },
         "ab"},
        {"a concatenation assigned",
         [] {
             Text<6> t = "Zagórz"_cp + " RL"_cp;
             return t.Bytes();
         },
         CP852("Zagórz")},
        {"appended to itself",
         [] {
             Text<5> t("abc"_cp);
             t += t;
             return t.Bytes();
         },
         "abcab"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make(), c.expected) << c.what;
}

TEST(Text, ConcatenationIsCutAt255Characters) {
    // Three times 80 spaces make 240, which leaves room for 15 letters, a to o.
    const String s = Spaces(80) + Spaces(80) + Spaces(80) + "abcdefghijklmnopqrstuvwxyz"_cp;
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(s.Bytes(), std::string(240, ' ') + "abcdefghijklmno");
}

// The maximum plays no part in equality; only the length and the characters do.
TEST(Text, ComparesByCharactersWhateverItsMaximum) {
    const Text<2> p1("P1"_cp);
    EXPECT_TRUE(p1 == Text<14>("P1"_cp));
    EXPECT_TRUE(p1 == String("P1"_cp));
    EXPECT_TRUE(p1 == "P1"_cp);
    EXPECT_TRUE("P1"_cp == p1);
    EXPECT_FALSE(p1 == Text<3>("P12"_cp));  // the length counts
    EXPECT_FALSE(p1 == Text<2>("P2"_cp));
    EXPECT_TRUE(p1 != "P"_cp);
    EXPECT_TRUE(Text<5>() == TextView{});
}

TEST(CodePageLiteral, ConvertsPolishLettersToCodePage852) {
    const std::string letters = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"_cp.Bytes();
    // Eighteen letters give eighteen bytes, in the same order, capital before small.
    const std::string expected = {'\xA4', '\xA5', '\x8F', '\x86', '\xA8', '\xA9', '\x9D', '\x88', '\xE3',
                                  '\xE4', '\xE0', '\xA2', '\x97', '\x98', '\x8D', '\xAB', '\xBD', '\xBE'};
    EXPECT_EQ(letters, expected);
}

TEST(CodePageLiteral, KeepsAsciiAndMapsTheOtherCharactersTheGameUses) {
    struct Case {
        std::string converted;
        std::string expected;
    };
    // The zero byte inside "a\0b" must survive, so the expected string is given its length of 3;
    // without it the text would end at the zero.
    const std::vector<Case> cases = {
        {"ZR P3 ~05:14"_cp.Bytes(), "ZR P3 ~05:14"},
        {std::string("a\0b"_cp.Bytes()), std::string("a\0b", 3)},
        {"é"_cp.Bytes(), "\x82"},
        {"╔═╗║╚╝"_cp.Bytes(), "\xC9\xCD\xBB\xBA\xC8\xBC"},
        {"┌─┐│└┘├┤┬┴┼"_cp.Bytes(), "\xDA\xC4\xBF\xB3\xC0\xD9\xC3\xB4\xC2\xC1\xC5"},
        {"░▒▓█▄▀■"_cp.Bytes(), "\xB0\xB1\xB2\xDB\xDC\xDF\xFE"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.converted, c.expected);
}

}  // namespace
}  // namespace semator::testing
