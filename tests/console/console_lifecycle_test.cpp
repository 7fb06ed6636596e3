/*
 * Checks what the console does to the display from start to exit, in monochrome and colour text
 * modes: video segment, cursor, blinking, active page and saved screen. The tests set up a state
 * the program might find, call the start-up routines, and read the result from the shared
 * pc::machine() and through the host. ConsoleStart has to run before ConsoleExit for the found
 * screen to be put back, so one test also ends the program before that point.
 */
#include <vector>

#include "console/drawing.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "pc/video_bios.h"
#include "support/fixture.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

struct ModeCase {
    Byte mode;
    Word segment;
    Word normalShape;
    Word blockShape;
    bool blinkAfterInit;
};
const std::vector<ModeCase> kModes = {
    {7, pc::kMonoSegment, 0x0B0C, 0x010C, true},
    {3, pc::kColourSegment, 0x0607, 0x0107, false},
};

using Console = Fresh;

TEST_F(Console, ScreenInitPicksTheSegmentAndCursorShapesOfTheMode) {
    for (const auto& c : kModes) {
        // The reset comes before the mode is set, so that nothing from the previous mode carries
        // over.
        ResetEverything(host);
        pc::SetVideoMode(c.mode);
        ScreenInit();
        EXPECT_EQ(console.videoBase.segment, c.segment) << int{c.mode};
        EXPECT_EQ(console.videoBase.offset, 0);
        EXPECT_EQ(pc::machine().video.blink, c.blinkAfterInit) << int{c.mode};

        PutCell(2, 1, 0x70, 'M');
        // A cell is two bytes, character then attribute, so column 2 of row 1 starts at offset 2
        // of the segment.
        EXPECT_EQ(pc::machine().video.Load(pc::FarAddress{c.segment, 2}.Linear()), 'M') << int{c.mode};
        EXPECT_EQ(host.CharAt(2, 1), 'M');

        struct Selector {
            Byte selector;
            Word shape;
        };
        // The order matters: the last two selectors expect the normal shape only because
        // kCursorNormal has just set it.
        const std::vector<Selector> selectors = {
            {kCursorBlock, c.blockShape},   {kCursorHidden, 0x0F00},
            {kCursorNormal, c.normalShape}, {'|', c.normalShape},  // no shape of its own: unchanged
            {'x', c.normalShape},
        };
        for (const auto& s : selectors) {
            SetCursorShape(s.selector);
            EXPECT_EQ(pc::machine().video.cursorShape, s.shape) << "mode " << int{c.mode} << ", " << s.selector;
        }
    }
}

TEST_F(Console, StartAndExitPutBackTheScreenAndCursorTheyFound) {
    for (const auto& c : kModes) {
        ResetEverything(host);
        pc::SetVideoMode(c.mode);
        // A pattern rather than a blank screen, so that a failed restore cannot look like a
        // cleared one.
        FillPattern(c.segment);
        const auto found = Snapshot(c.segment);
        SetCursor(12, 7);
        pc::SetCursorShape(0x0D0E);

        ConsoleStart();
        auto& video = pc::machine().video;
        EXPECT_TRUE(video.CursorHidden()) << int{c.mode};
        EXPECT_EQ(CursorColumn(), 1);
        EXPECT_EQ(CursorRow(), 1);
        EXPECT_EQ(video.blink, c.blinkAfterInit);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(host.CharAt(column, row), ' ') << column << "," << row;
                ASSERT_EQ(host.AttrAt(column, row), 0x07) << column << "," << row;
            }
        }

        // Changes the screen and moves the cursor, so that the exit has something to undo.
        WriteText(1, 1, 0x4F, "Semator"_cp);
        SetCursor(40, 20);
        EXPECT_EQ(ExitCodeOf([] { ConsoleExit(); }), 0);
        EXPECT_EQ(Snapshot(c.segment), found) << int{c.mode};
        EXPECT_EQ(CursorColumn(), 12);
        EXPECT_EQ(CursorRow(), 7);
        // The normal cursor of the mode, not the shape found at the start.
        EXPECT_EQ(video.cursorShape, c.normalShape);
        // Blinking is on again in both modes, although the start turned it off in colour mode.
        EXPECT_TRUE(video.blink);
    }
}

TEST_F(Console, AProgramStartedOnPageTwoIsDrawnOnPageZeroAndEndsThere) {
    // A page takes 4096 bytes, though its 80 by 25 cells fill only 4000, so page two starts at
    // 0xBA000.
    constexpr std::uint32_t kPageTwo = 0xB8000 + 2 * 4096;
    auto& video = pc::machine().video;
    FillPattern();
    const auto pageZero = Snapshot();
    for (std::uint32_t i = 0; i < 4096; ++i) video.Store(kPageTwo + i, 0x22);
    pc::SelectDisplayPage(2);

    // The start-up order of the program.
    CheckVideoMode();
    DrawingStart();
    ConsoleStart();
    EXPECT_EQ(pc::machine().bios.ActivePage(), 0);
    EXPECT_EQ(video.displayStart, 0xB8000u);
    WriteText(1, 1, 0x4F, "P1"_cp);
    EXPECT_EQ(host.CharAt(1, 1), 'P');

    EXPECT_EQ(ExitCodeOf([] { ConsoleExit(); }), 0);
    EXPECT_EQ(pc::machine().bios.ActivePage(), 0);
    EXPECT_EQ(video.displayStart, 0xB8000u);
    EXPECT_EQ(Snapshot(), pageZero);
    // The whole page is compared, with the 96 bytes after its last cell: neither start nor exit
    // may write there.
    for (std::uint32_t i = 0; i < 4096; ++i) ASSERT_EQ(video.Load(kPageTwo + i), 0x22) << i;
}

TEST_F(Console, ABreakBeforeConsoleStartEndsWithZeroAndLeavesScreenAndCursor) {
    FillPattern();
    SetCursor(30, 10);
    CheckVideoMode();  // installs the console's break handler
    const auto before = Snapshot();
    // Character 3 is Ctrl+C. It waits in the keyboard until KeyPressed looks, and the program ends
    // inside that call.
    host.Type("\x03");
    EXPECT_EQ(ExitCodeOf([] { KeyPressed(); }), 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(CursorColumn(), 30);
    EXPECT_EQ(CursorRow(), 10);
    EXPECT_TRUE(pc::machine().video.blink);
}

TEST_F(Console, CursorPositionIsOneBasedOnTheActivePage) {
    struct Case {
        Byte column, row;
    };
    // Both corners are tried, since the machine counts from zero: column 80, row 25 must be stored
    // as 79 and 24.
    for (const Case c : {Case{1, 1}, Case{80, 25}, Case{17, 9}}) {
        SetCursor(c.column, c.row);
        EXPECT_EQ(pc::machine().video.cursorColumn, c.column - 1);
        EXPECT_EQ(pc::machine().video.cursorRow, c.row - 1);
        EXPECT_EQ(CursorColumn(), c.column);
        EXPECT_EQ(CursorRow(), c.row);
    }
}

TEST_F(Console, PointAtPageMovesTheCellsWrittenButNotThePageShown) {
    ScreenInit();
    PointAtPage(1);
    PutCell(1, 1, 0x07, 'Q');
    EXPECT_EQ(pc::machine().video.Load(0xB8000 + 4096), 'Q');
    // CharAt reads the page being shown, so the letter appears there only after SelectPage has
    // switched to page 1.
    EXPECT_NE(host.CharAt(1, 1), 'Q');
    SelectPage(1);
    EXPECT_EQ(host.CharAt(1, 1), 'Q');
}

}  // namespace
}  // namespace semator::testing
