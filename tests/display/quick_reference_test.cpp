/*
 * Checks the quick reference page in Polish and English, and how it varies with the /COACH, /mouse
 * and colour switches. Two tests compare the whole screen with a stored dump; the others read
 * single rows, so they say which rule was broken. Language and colour scheme are chosen from the
 * host's arguments before the page is drawn, because its wording and legend depend on them. Loops
 * over several settings reset everything first, so that one round does not carry over into the
 * next.
 */
#include "display/quick_reference.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "support/fixture.h"
#include "support/fixture_file.h"
#include "support/screen_dump.h"

#include <string>
#include <vector>

namespace semator::testing {
namespace {

using QuickReference = Fresh;

TEST_F(QuickReference, WholeScreenInTheColourScheme) {
    SelectColourScheme();
    ClearScreen();
    ShowQuickReference();
    ExpectMatchesFixture(ScreenDump(host), "quick_reference_colour.txt");
}

TEST_F(QuickReference, WholeScreenInEnglish) {
    host.arguments = {"/EN"};
    ChooseLanguage();
    SelectColourScheme();
    ClearScreen();
    ShowQuickReference();
    ExpectMatchesFixture(ScreenDump(host), "quick_reference_english.txt");
}

TEST_F(QuickReference, EveryLineFitsTheScreenAndNothingSpillsPastTheStatusLine) {
    for (const char* language : {"", "/EN"}) {
        host.arguments = {language};
        ResetEverything(host);
        ChooseLanguage();
        SelectColourScheme();
        ClearScreen();
        ShowQuickReference();
        EXPECT_EQ(pc::machine().video.droppedStores, 0u);
        // The prompt begins in column 2, after one blank, hence the extra 1 in the length.
        EXPECT_EQ(host.Row(25).substr(0, 1 + GameText(TextId::PressAnyKey).size),
                  " " + GameText(TextId::PressAnyKey).Bytes());
    }
}

// The columns at which the words of a row begin after a gap of two spaces or more.
std::vector<std::size_t> ColumnsOf(const std::string& row) {
    std::vector<std::size_t> columns;
    // Starts at 2 because two characters before each position are examined, so a word in column 1
    // or 2 is not reported. Results are screen columns counted from 1: "  A  B" gives 3 and 6. A
    // single blank does not split a phrase.
    for (std::size_t i = 2; i < row.size(); ++i) {
        if (row[i] != ' ' && row[i - 1] == ' ' && row[i - 2] == ' ') columns.push_back(i + 1);
    }
    return columns;
}

TEST_F(QuickReference, TheKeysAndWhatTheyDoStandInColumns) {
    for (const char* language : {"", "/EN"}) {
        SCOPED_TRACE(language);
        host.arguments = {language};
        ResetEverything(host);
        ChooseLanguage();
        SelectColourScheme();
        ClearScreen();
        ShowQuickReference();
        // The rows of the keys, from the space bar to Ctrl+C: two columns, or four.
        const std::vector<std::size_t> four = ColumnsOf(host.Row(19));
        // Row 19 is the model for the others. The assertion also protects begin() + 2 below, which
        // needs at least two entries.
        ASSERT_EQ(four.size(), 4u) << host.Row(19);
        for (int row = 18; row <= 22; ++row) {
            std::vector<std::size_t> columns = ColumnsOf(host.Row(row));
            // A row with one key has two columns. It borrows the last two of the model row, so the
            // comparison then tests the first two alone.
            if (columns.size() == 2) columns.insert(columns.end(), four.begin() + 2, four.end());
            EXPECT_EQ(columns, four) << Utf8Of(host.Row(row));
        }
    }
}

// The coach's keys stand on the row above the legend, in the columns of the other keys, only
// under /COACH.
TEST_F(QuickReference, NamesTheCoachsKeysOnlyWithTheCoach) {
    for (const char* language : {"", "/EN"}) {
        for (const bool coach : {false, true}) {
            SCOPED_TRACE(std::string(language) + (coach ? " /COACH" : ""));
            host.arguments = {language};
            if (coach) host.arguments.emplace_back("/COACH");
            ResetEverything(host);
            ChooseLanguage();
            SelectColourScheme();
            ClearScreen();
            ShowQuickReference();
            // Without the coach the row must be entirely blank, not merely lack the keys.
            if (!coach) {
                EXPECT_EQ(host.Row(23), std::string(80, ' '));
                continue;
            }
            // Row 21 is one of the rows whose columns the test above ties to row 19, so the
            // coach's keys line up with the whole table.
            EXPECT_EQ(ColumnsOf(host.Row(23)), ColumnsOf(host.Row(21))) << Utf8Of(host.Row(23));
            EXPECT_NE(host.Row(23).find('H'), std::string::npos);
        }
    }
}

TEST_F(QuickReference, NamesTheColoursOfTheSquaresOnlyWhereTheyAreShown) {
    struct Case {
        std::vector<std::string> arguments;
        std::uint8_t videoMode;
        TextId legend;
    };
    // The legend follows what can be seen, not one switch. /VGAMONO keeps the colour scheme but
    // greys the palette, and /MONO with /CB keeps the colour-blind palette but loads the
    // monochrome scheme; both must get the monochrome legend.
    const std::vector<Case> cases = {
        {{}, 3, TextId::ReferenceLegendColour},
        {{"/CB"}, 3, TextId::ReferenceLegendColourBlind},
        {{"/MONO"}, 3, TextId::ReferenceLegendMonochrome},
        {{"/VGAMONO"}, 3, TextId::ReferenceLegendMonochrome},
        {{"/CB", "/VGAMONO"}, 3, TextId::ReferenceLegendMonochrome},
        {{"/CB", "/MONO"}, 3, TextId::ReferenceLegendMonochrome},
        {{}, 7, TextId::ReferenceLegendMonochrome},
    };
    for (const Case& c : cases) {
        host.arguments = c.arguments;
        host.startVideoMode = c.videoMode;
        ResetEverything(host);
        CheckVideoMode();  // the console writes where the adapter's mode shows
        SelectColourScheme();
        ClearScreen();
        ShowQuickReference();
        // Compares as many characters as the legend has; what follows on the row is left open.
        EXPECT_EQ(host.Row(24).substr(0, GameText(c.legend).size), GameText(c.legend).Bytes())
            << (c.arguments.empty() ? "mode " + std::to_string(c.videoMode) : c.arguments.front());
    }
}

TEST_F(QuickReference, SaysHowToPointOnlyUnderSlashMouse) {
    for (const bool mouse : {false, true}) {
        host.arguments = mouse ? std::vector<std::string>{"/mouse", "/EN"} : std::vector<std::string>{"/EN"};
        ResetEverything(host);
        ChooseLanguage();
        SelectColourScheme();
        ClearScreen();
        ShowQuickReference();
        const std::string line = GameText(TextId::ReferenceMouse).Bytes();
        // The row is the text filled with blanks to 80, or blank throughout. The text must not
        // exceed 80 characters, or the unsigned subtraction wraps round and the string constructor
        // throws.
        EXPECT_EQ(host.Row(16), mouse ? line + std::string(80 - line.size(), ' ') : std::string(80, ' '));
    }
}

}  // namespace
}  // namespace semator::testing
