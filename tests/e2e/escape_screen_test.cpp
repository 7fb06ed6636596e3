// The adapter's screen as escape sequences (the browser host's terminal widget): fed into a
// terminal emulator, every cell shows the glyph and the colours the adapter holds, and a frame
// after the first sends only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include "host/escape_screen.h"
#include "polish/code_page.h"
#include "virtual_terminal.h"

namespace semator::e2e {
namespace {

class EscapeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The C library knows the widths of the glyphs only in a UTF-8 locale, as the game's own.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        // Every character with every attribute somewhere on the screen, bright backgrounds on.
        adapter.blink = false;
        for (int row = 1; row <= pc::kScreenRows; ++row) {
            for (int column = 1; column <= pc::kScreenColumns; ++column) {
                const int i = (row - 1) * pc::kScreenColumns + column - 1;
                Put(column, row, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7 / 2));
            }
        }
    }

    void Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
        const std::uint32_t at = adapter.ShownCellAddress(column, row);
        adapter.Store(at, character);
        adapter.Store(at + 1, attribute);
    }

    void Show() { terminal.Feed(screen.Frame(adapter, font)); }

    // Each cell of the terminal against the adapter: the glyph, or a blank where the look hides
    // it, and the colours of the attribute through palette and DAC.
    void ExpectTerminalShowsTheAdapter() {
        int wrong = 0;
        for (int row = 1; row <= pc::kScreenRows; ++row) {
            for (int column = 1; column <= pc::kScreenColumns; ++column) {
                const std::uint8_t attribute = adapter.ShownAttr(column, row);
                const CellLook look = LookOf(attribute, adapter, ColourDepth::Direct);
                const char32_t character = look.invisible ? U' ' : Utf8Character(font[adapter.ShownChar(column, row)]);
                const ScreenCell cell = terminal.CellAt(column, row);
                const Colour fore{static_cast<std::uint8_t>(look.foreground >> 16),
                                  static_cast<std::uint8_t>(look.foreground >> 8),
                                  static_cast<std::uint8_t>(look.foreground)};
                const Colour back{static_cast<std::uint8_t>(look.background >> 16),
                                  static_cast<std::uint8_t>(look.background >> 8),
                                  static_cast<std::uint8_t>(look.background)};
                const bool right = cell.character == character && cell.foreground == fore && cell.background == back &&
                                   cell.blink == look.blink;
                if (!right && ++wrong <= 5) {
                    ADD_FAILURE() << "cell " << column << "," << row << " (attribute " << int(attribute) << ") shows U+"
                                  << std::hex << unsigned(cell.character) << " in " << int(cell.foreground.red) << ","
                                  << int(cell.foreground.green) << "," << int(cell.foreground.blue) << " on "
                                  << int(cell.background.red) << "," << int(cell.background.green) << ","
                                  << int(cell.background.blue);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    pc::VideoAdapter adapter;
    AdapterFont font{polishLetters[static_cast<std::size_t>(CodePage::Latin2) - 1]};
    EscapeScreen screen;
    VirtualTerminal terminal{pc::kScreenRows, pc::kScreenColumns};
};

TEST_F(EscapeScreenTest, EveryCellShowsItsGlyphInTheColoursOfItsAttribute) {
    Show();
    ExpectTerminalShowsTheAdapter();
    EXPECT_EQ(terminal.CellAt(78, 2).character, U'Ł');  // 0x9D, a Polish letter of code page 852
}

TEST_F(EscapeScreenTest, BlinkingAttributesBlinkWhileBlinkingIsOn) {
    adapter.blink = true;
    ++adapter.changes;
    Show();
    ExpectTerminalShowsTheAdapter();
}

TEST_F(EscapeScreenTest, ANewPaletteRedrawsEveryCell) {
    Show();
    adapter.GreyDac(0, 256);
    ++adapter.changes;
    const std::string frame = screen.Frame(adapter, font);
    terminal.Feed(frame);
    ExpectTerminalShowsTheAdapter();
    EXPECT_GT(frame.size(), 2000u);
}

TEST_F(EscapeScreenTest, AfterTheFirstFrameOnlyTheChangesAreSent) {
    Show();
    EXPECT_EQ(screen.Frame(adapter, font), "");
    // Two cells in a row and one far away: each run moves there once and sets its colours once.
    Put(10, 5, 'A', 0x1E);
    Put(11, 5, 'B', 0x1E);
    Put(80, 25, 'C', 0x4F);
    const std::string frame = screen.Frame(adapter, font);
    terminal.Feed(frame);
    ExpectTerminalShowsTheAdapter();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 'm'), 2) << frame;  // the colours, once a run
    EXPECT_LT(frame.size(), 100u) << frame;
    EXPECT_EQ(screen.Frame(adapter, font), "");
}

TEST_F(EscapeScreenTest, TheCursorShowsWhereTheAdapterHasIt) {
    adapter.cursorColumn = 5;
    adapter.cursorRow = 24;
    adapter.cursorShape = 0x0607;
    Show();
    EXPECT_TRUE(terminal.CursorVisible());
    adapter.cursorShape = 0x2000;  // the hidden cursor
    Show();
    EXPECT_FALSE(terminal.CursorVisible());
    adapter.cursorShape = 0x0007;  // a block
    Show();
    EXPECT_TRUE(terminal.CursorVisible());
}

TEST_F(EscapeScreenTest, InvalidateDrawsEverythingAgain) {
    Show();
    terminal.Feed("\x1b[0m\x1b[2J");
    screen.Invalidate();
    Show();
    ExpectTerminalShowsTheAdapter();
}

}  // namespace
}  // namespace semator::e2e
