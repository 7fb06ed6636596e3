/*
 * Sets up a scripted DOS environment, arguments and country code page, lets the program choose its
 * code page, and checks the number stored in the shared polish state. The translation tests skip
 * that choice: they write the number directly and compare the translated bytes with one table of
 * letters. In the choice tests the host is filled first, then everything is reset, then the choice
 * is made.
 */
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "polish/code_page.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using CodePageChoice = Fresh;

TEST_F(CodePageChoice, FollowsTheFixedOrderThenTheDosCodePage) {
    struct Case {
        const char* what;
        // Unset and empty are separate cases: nullopt leaves PL out of the environment, "" defines
        // it with no value.
        std::optional<std::string> pl;
        std::vector<std::string> arguments;
        std::uint16_t dosCodePage;
        CodePage expected;
    };
    // The order these cases pin down: the last PL= switch wins, then the variable PL, then DOS,
    // where 852 gives Latin2 and the other pages tried give NPL. Keywords and the switch's prefix
    // ignore case. A value that matches no keyword exactly, such as "NPL " with its space, falls
    // through to the DOS code page.
    const std::vector<Case> cases = {
        {"nothing asked, DOS 852", std::nullopt, {}, 852, CodePage::Latin2},
        {"nothing asked, DOS 437", std::nullopt, {}, 437, CodePage::Npl},
        {"nothing asked, DOS 1250", std::nullopt, {}, 1250, CodePage::Npl},
        {"PL in small letters", "mazovia", {}, 437, CodePage::Mazovia},
        {"PL=LATIN2 against the switch PL=WINDOWS", "LATIN2", {"PL=WINDOWS"}, 437, CodePage::Windows},
        {"PL=WINDOWS against the switch PL=NPL", "WINDOWS", {"PL=NPL"}, 852, CodePage::Npl},
        {"PL=CYFROMAT against the switch PL=LATIN2", "CYFROMAT", {"PL=LATIN2"}, 437, CodePage::Latin2},
        {"two switches", std::nullopt, {"PL=DHN", "pl=mazovia"}, 852, CodePage::Mazovia},
        {"each keyword: DHN", "DHN", {}, 852, CodePage::Dhn},
        {"each keyword: Cyfromat", "Cyfromat", {}, 852, CodePage::Cyfromat},
        {"each keyword: Latin2", "latin2", {}, 437, CodePage::Latin2},
        {"a switch: Cyfromat", std::nullopt, {"PL=CYFROMAT"}, 852, CodePage::Cyfromat},
        {"a slash in front is no switch, DOS 852", std::nullopt, {"/PL=DHN"}, 852, CodePage::Latin2},
        {"a slash in front is no switch, DOS 437", std::nullopt, {"/PL=DHN"}, 437, CodePage::Npl},
        {"PL names no code page", "ISO", {}, 852, CodePage::Latin2},
        {"PL empty", "", {}, 437, CodePage::Npl},
        {"PL with a space", "NPL ", {}, 852, CodePage::Latin2},
        {"PL holding the switch form", "PL=NPL", {}, 852, CodePage::Latin2},
    };
    for (const auto& c : cases) {
        // The host outlives each round, so without this a PL from one case would still be set in
        // the next.
        host.environment.clear();
        if (c.pl) host.environment["PL"] = *c.pl;
        host.arguments = c.arguments;
        host.countryCodePage = c.dosCodePage;
        ResetEverything(host);
        ChooseCodePage();
        EXPECT_EQ(polish.codePage, static_cast<Byte>(c.expected)) << c.what;
    }
}

TEST_F(CodePageChoice, TheVariableIsNamedPlInCapitals) {
    host.environment["pl"] = "NPL";
    host.environment["Pl"] = "NPL";
    // 852 makes the two outcomes differ: Latin2 if the misspelt names are ignored, NPL if one is
    // taken. With 437 both would give NPL.
    host.countryCodePage = 852;
    ResetEverything(host);
    ChooseCodePage();
    EXPECT_EQ(polish.codePage, static_cast<Byte>(CodePage::Latin2));
}

TEST_F(CodePageChoice, ReadsTheCodePageFromTheCountryInformation) {
    host.countryCodePage = 0x0352;  // 850: bytes 0x52, 0x03
    ResetEverything(host);
    ChooseCodePage();
    EXPECT_EQ(polish.countryInfo[0], 1);
    // The code page lies low byte first: 0x52 + 0x03 * 256 = 82 + 768 = 850. As that is not 852,
    // the choice falls to NPL.
    EXPECT_EQ(polish.countryInfo[5], 0x52);
    EXPECT_EQ(polish.countryInfo[6], 0x03);
    EXPECT_EQ(polish.codePage, static_cast<Byte>(CodePage::Npl));
}

// Each letter with its code in Latin2, Mazovia, NPL, Windows, DHN and Cyfromat.
// (A plain array: clang 14 fails on literals in a list that initialises a std::vector.)
struct Letter {
    TextView letter;
    std::array<Byte, 6> codes;
};
std::span<const Letter> Letters() {
    // Static, so that the span returned still points at living data after the call.
    static const Letter letters[] = {
        {"Ą"_cp, {0xA4, 0x8F, 'A', 0xA5, 0x80, 0x80}}, {"ą"_cp, {0xA5, 0x86, 'a', 0xB9, 0x89, 0x90}},
        {"Ć"_cp, {0x8F, 0x95, 'C', 0xC6, 0x81, 0x81}}, {"ć"_cp, {0x86, 0x8D, 'c', 0xE6, 0x8A, 0x91}},
        {"Ę"_cp, {0xA8, 0x90, 'E', 0xCA, 0x82, 0x82}}, {"ę"_cp, {0xA9, 0x91, 'e', 0xEA, 0x8B, 0x92}},
        {"Ł"_cp, {0x9D, 0x9C, 'L', 0xA3, 0x83, 0x83}}, {"ł"_cp, {0x88, 0x92, 'l', 0xB3, 0x8C, 0x93}},
        {"Ń"_cp, {0xE3, 0xA5, 'N', 0xD1, 0x84, 0x84}}, {"ń"_cp, {0xE4, 0xA4, 'n', 0xF1, 0x8D, 0x94}},
        {"Ó"_cp, {0xE0, 0xA3, 'O', 0xD3, 0x85, 0x85}}, {"ó"_cp, {0xA2, 0xA2, 'o', 0xF3, 0x8E, 0x95}},
        {"Ś"_cp, {0x97, 0x98, 'S', 0x8C, 0x86, 0x86}}, {"ś"_cp, {0x98, 0x9E, 's', 0x9C, 0x8F, 0x96}},
        {"Ź"_cp, {0x8D, 0xA0, 'Z', 0x8F, 0x88, 0x88}}, {"ź"_cp, {0xAB, 0xA6, 'z', 0x9F, 0x91, 0x98}},
        {"Ż"_cp, {0xBD, 0xA1, 'Z', 0xAF, 0x87, 0x87}}, {"ż"_cp, {0xBE, 0xA7, 'z', 0xBF, 0x90, 0x97}},
    };
    return letters;
}

using Translation = Fresh;

TEST_F(Translation, GivesEachPolishLetterInEachCodePage) {
    // The page number picks the column as page - 1, so the columns must keep the order of the
    // numbers 1 to 6. A new code page needs a further column and a higher bound both here and in
    // the next test.
    for (Byte page = 1; page <= 6; ++page) {
        polish.codePage = page;
        for (const Letter& l : Letters()) {
            // Only the first byte is translated, so a literal of more than one byte would be
            // checked in part.
            ASSERT_EQ(l.letter.size, 1u);
            EXPECT_EQ(TranslateChar(l.letter[0]), l.codes[page - 1])
                << "code page " << int{page} << ", letter 0x" << std::hex << int{l.letter[0]};
        }
    }
}

TEST_F(Translation, LeavesEveryOtherByteUnchanged) {
    std::set<Byte> letters;
    for (const Letter& l : Letters()) letters.insert(l.letter[0]);
    for (Byte page = 1; page <= 6; ++page) {
        polish.codePage = page;
        // An int, because a byte counter would wrap from 255 to 0 and never end the loop. With the
        // 18 letters left out, 238 bytes are checked for each page.
        for (int c = 0; c < 256; ++c) {
            if (letters.count(static_cast<Byte>(c)) != 0) continue;
            EXPECT_EQ(TranslateChar(static_cast<Byte>(c)), c) << "code page " << int{page} << ", byte " << c;
        }
    }
}

TEST_F(Translation, TranslateTextKeepsTheLength) {
    polish.codePage = static_cast<Byte>(CodePage::Npl);
    // Fifteen characters in, fifteen out: Ł and ó become L and o, while the double line is no
    // letter and stays.
    EXPECT_EQ(TranslateText("Łupków ║ Zagórz"_cp).Bytes(), CP852("Lupkow ║ Zagorz"));
    EXPECT_EQ(TranslateText(TextView{}).size(), 0u);
}

}  // namespace
}  // namespace semator::testing
