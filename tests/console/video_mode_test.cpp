/*
 * Checks which video modes CheckVideoMode accepts and what it does in either case. Each case
 * describes a machine through its BIOS values, runs the check inside ExitCodeOf and looks at the
 * exit code, the output and the machine afterwards. An accepted mode returns, which ExitCodeOf
 * reports as -1, and leaves the console set up. A refused one prints a message in the chosen code
 * page and ends with 255.
 */
#include <optional>
#include <string>
#include <vector>

#include "console/video.h"
#include "pc/video_bios.h"
#include "polish/code_page.h"
#include "support/fixture.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

// Everything the check may not touch when it refuses a mode.
struct MachineView {
    std::vector<Byte> memory;
    Byte activePage;
    std::uint32_t displayStart;
    Byte cursorColumn, cursorRow;
    Word cursorShape;
    bool blink;
    pc::BreakHandler breakVector;
    // Compares member by member, so a field added above is covered once Now fills it.
    friend bool operator==(const MachineView&, const MachineView&) = default;

    static MachineView Now() {
        const auto& m = pc::machine();
        MachineView v{{},
                      m.bios.ActivePage(),
                      m.video.displayStart,
                      m.video.cursorColumn,
                      m.video.cursorRow,
                      m.video.cursorShape,
                      m.video.blink,
                      m.dos.BreakVector()};
        // Reads the whole of the adapter's memory and not just the visible page, so a write to a
        // hidden page is found too.
        for (std::uint32_t i = 0; i < pc::VideoAdapter::kMemorySize; ++i)
            v.memory.push_back(m.video.Load(pc::VideoAdapter::kMemoryStart + i));
        return v;
    }
};

class VideoModeCheck : public Fresh {
protected:
    // A machine as the BIOS describes it, with something on the screen, the cursor placed and
    // display page 2 shown.
    void Describe(Byte mode, Word columns, int rows) {
        host.standardOutput.clear();
        ResetEverything(host);
        // The pattern, the cursor and page 2 are put in place so that a check which clears the
        // screen, moves the cursor or changes the page leaves a difference.
        FillPattern();
        pc::SetCursorPosition(2, 4, 9);
        pc::SelectDisplayPage(2);
        auto& bios = pc::machine().bios;
        bios.SetVideoMode(mode);
        bios.SetColumns(columns);
        // The BIOS keeps the number of rows less one: 25 rows are stored as 24.
        bios.SetRowsMinusOne(static_cast<Byte>(rows - 1));
    }
};

TEST_F(VideoModeCheck, AcceptsEightyColumnTextOfUpTo43Rows) {
    struct Case {
        Byte mode;
        int rows;
    };
    // 43 rows are the most that pass; the refusals below start at 44. Modes 0 and 1 pass here with
    // 80 columns and are refused with 40, so the column count decides for them and not the mode
    // number.
    const std::vector<Case> cases = {{3, 25}, {3, 43},  {0, 25},  {1, 25},  {2, 25},  {7, 25},  {8, 25},
                                     {9, 25}, {10, 25}, {11, 25}, {12, 25}, {20, 25}, {84, 43}, {255, 25}};
    for (const auto& c : cases) {
        Describe(c.mode, 80, c.rows);
        EXPECT_EQ(ExitCodeOf([] { CheckVideoMode(); }), -1) << "mode " << int{c.mode} << ", " << c.rows << " rows";
        EXPECT_EQ(host.standardOutput, "");
        // Accepted, the console is set up: page 0 shown, the break handler installed.
        EXPECT_EQ(pc::machine().bios.ActivePage(), 0);
        EXPECT_NE(pc::machine().dos.BreakVector(), nullptr);
    }
}

TEST_F(VideoModeCheck, RefusesOtherModesWithItsMessageAndCode255TouchingNothing) {
    struct Case {
        Byte mode;
        Word columns;
        int rows;
        std::string shown;  // after the fixed beginning of the message
    };
    // In the last row 0x0150 is 336 columns; its low byte 0x50 is the 80 that the message shows.
    const std::vector<Case> cases = {
        {3, 80, 50, "03 (80x50)"},
        {3, 80, 44, "03 (80x44)"},
        {0, 40, 25, "00 (40x25)"},
        {1, 40, 25, "01 (40x25)"},
        {4, 80, 25, "04 (80x25)"},
        {5, 80, 25, "05 (80x25)"},
        {6, 80, 25, "06 (80x25)"},
        {13, 80, 25, "13 (80x25)"},
        {14, 80, 25, "14 (80x25)"},
        {15, 80, 25, "15 (80x25)"},
        {16, 80, 25, "16 (80x25)"},
        {17, 80, 25, "17 (80x25)"},
        {18, 80, 30, "18 (80x30)"},
        {19, 80, 25, "19 (80x25)"},
        // The whole column word counts, though the message shows its low byte.
        {3, 0x0150, 25, "03 (80x25)"},
    };
    for (const auto& c : cases) {
        Describe(c.mode, c.columns, c.rows);
        // Taken after Describe, so the comparison covers only what the check itself changes.
        const MachineView before = MachineView::Now();
        EXPECT_EQ(ExitCodeOf([] { CheckVideoMode(); }), 255) << c.shown;
        EXPECT_EQ(host.standardOutput, CP852(" Nie obsługiwany tryb wideo: ") + c.shown + "\r\n");
        EXPECT_TRUE(MachineView::Now() == before) << c.shown;
    }
}

TEST_F(VideoModeCheck, TheMessageIsInTheChosenCodePage) {
    struct Case {
        // Left empty, the PL variable is not set at all and the DOS code page decides: 852 keeps
        // the Polish letter, 437 gives a plain "l". A PL value wins over the 852 beside it.
        std::optional<std::string> pl;
        std::uint16_t dosCodePage;
        std::string smallL;  // how "ł" comes out
    };
    const std::vector<Case> cases = {
        {std::nullopt, 852, CP852("ł")}, {std::nullopt, 437, "l"}, {"NPL", 852, "l"},
        {"WINDOWS", 852, "\xB3"},        {"mazovia", 852, "\x92"},
    };
    for (const auto& c : cases) {
        // The host outlives the case, so a PL set by the row before has to go first.
        host.environment.clear();
        if (c.pl) host.environment["PL"] = *c.pl;
        host.countryCodePage = c.dosCodePage;
        Describe(3, 80, 50);
        // Runs after Describe, which resets the machine, and before the check, whose message
        // depends on the page chosen. The 80x50 screen is there only to get the message printed.
        ChooseCodePage();
        EXPECT_EQ(ExitCodeOf([] { CheckVideoMode(); }), 255);
        EXPECT_EQ(host.standardOutput, " Nie obs" + c.smallL + "ugiwany tryb wideo: 03 (80x50)\r\n");
    }
}

}  // namespace
}  // namespace semator::testing
