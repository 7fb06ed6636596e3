/*
 * Draws the console by storing character and attribute bytes straight into text memory, at
 * addresses reckoned from console.videoBase. That base is shared state: PointAtPage moves it, and
 * drawing, PushScreen and PopScreen follow it, while the cursor position belongs to the BIOS
 * active page that SelectPage sets. ScreenInit must come before drawing, because it picks the
 * adapter's segment and cursor shapes. ConsoleStart runs it and then saves what was on the screen;
 * ConsoleExit writes that copy back and ends the program.
 */
#include "console/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/formatting.h"
#include "console/language.h"
#include "console/output.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "pc/video_bios.h"
#include "polish/code_page.h"

namespace semator {

ConsoleState console;

namespace {

constexpr int kExitUnsupportedMode = 255;
constexpr Byte kMonochromeMode = 7;

// A row takes 160 bytes, two per cell with the character first, so column 31 of row 2 lies 160 +
// 60 = 220 bytes past the base. The sum is signed because row 0 or column 0 gives an address
// before the base.
std::uint64_t CellAddress(Byte column, Byte row) {
    const std::int64_t at = static_cast<std::int64_t>(console.videoBase.Linear()) + (row - 1) * 160 + (column - 1) * 2;
    // Cells before the start of memory are as far outside it as cells after its end.
    return at < 0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(at);
}

void CopyToScreen(const Byte* from) {
    pc::machine().video.StoreBlock(console.videoBase.Linear(), from, kScreenSaveBytes);
}

void CopyFromScreen(Byte* to) { pc::machine().video.LoadBlock(console.videoBase.Linear(), to, kScreenSaveBytes); }

void ReleaseScreenCopy() {
    if (console.screenCopy) {
        console.screenCopy.reset();
        pc::machine().dos.Release(kScreenSaveBytes);
    }
}

}  // namespace

void PutChar(Byte column, Byte row, Byte character) {
    pc::machine().video.Store(CellAddress(column, row), TranslateChar(character));
}

void PutAttr(Byte column, Byte row, Byte attribute) {
    pc::machine().video.Store(CellAddress(column, row) + 1, attribute);
}

void PutCell(Byte column, Byte row, Byte attribute, Byte character) {
    auto& video = pc::machine().video;
    const std::uint64_t at = CellAddress(column, row);
    video.Store(at, TranslateChar(character));
    video.Store(at + 1, attribute);
}

void WriteText(Byte column, Byte row, Byte attribute, TextView text) {
    const TextView shown = text.First(80);
    auto& video = pc::machine().video;
    // Worked out once and stepped by 2, so text that passes column 80 runs on into the next row.
    std::uint64_t at = CellAddress(column, row);
    for (std::size_t i = 0; i < shown.size; ++i, at += 2) {
        video.Store(at, TranslateChar(shown[i]));
        video.Store(at + 1, attribute);
    }
}

void FillAttr(Byte firstColumn, Byte row, Byte lastColumn, Byte attribute) {
    auto& video = pc::machine().video;
    // An int counter lets the loop end at lastColumn 255, where a Byte would wrap to 0 and go on
    // for ever; a first column past the last fills nothing.
    for (int c = firstColumn; c <= lastColumn; ++c) video.Store(CellAddress(static_cast<Byte>(c), row) + 1, attribute);
}

void FillChars(Byte firstColumn, Byte row, Byte lastColumn, Byte character) {
    auto& video = pc::machine().video;
    const Byte shown = TranslateChar(character);
    for (int c = firstColumn; c <= lastColumn; ++c) video.Store(CellAddress(static_cast<Byte>(c), row), shown);
}

void FillAttrBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte attribute) {
    for (int r = firstRow; r <= lastRow; ++r) FillAttr(firstColumn, static_cast<Byte>(r), lastColumn, attribute);
}

void FillCharBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte character) {
    for (int r = firstRow; r <= lastRow; ++r) FillChars(firstColumn, static_cast<Byte>(r), lastColumn, character);
}

void FillBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte attribute, Byte character) {
    FillCharBox(firstColumn, firstRow, lastColumn, lastRow, character);
    FillAttrBox(firstColumn, firstRow, lastColumn, lastRow, attribute);
}

void ClearScreen() {
    const auto& bios = pc::machine().bios;
    FillBox(1, 1, static_cast<Byte>(bios.Columns() & 0xFF), static_cast<Byte>(bios.RowsMinusOne() + 1), 0x07, ' ');
    SetCursor(1, 1);
}

void SetCursor(Byte column, Byte row) {
    // The BIOS counts rows and columns from 0 and keeps a cursor position for each page.
    pc::SetCursorPosition(pc::machine().bios.ActivePage(), static_cast<Byte>(row - 1), static_cast<Byte>(column - 1));
}

Byte CursorColumn() { return static_cast<Byte>(pc::ReadCursorPosition(pc::machine().bios.ActivePage()).column + 1); }
Byte CursorRow() { return static_cast<Byte>(pc::ReadCursorPosition(pc::machine().bios.ActivePage()).row + 1); }

void SetCursorShape(Byte selector) {
    // The normal and block shapes are the ones ScreenInit chose for the mode it found.
    switch (selector) {
        case kCursorHidden: pc::SetCursorShape(0x0F00); break;
        case kCursorNormal: pc::SetCursorShape(console.normalShape); break;
        case kCursorBlock: pc::SetCursorShape(console.blockShape); break;
        default: break;
    }
}

void SelectPage(Byte page) { pc::SelectDisplayPage(page); }

// Moves only where output lands, not which page is shown: page 1 with a page size of 4096 gives
// offset 4096. SelectPage does the reverse.
void PointAtPage(Byte page) { console.videoBase.offset = static_cast<Word>(page * pc::machine().bios.PageSize()); }

void BlinkOn() { pc::SetBlink(true); }
void BlinkOff() { pc::SetBlink(false); }
void GreyPalette() { pc::SumToGrey(0, 256); }
void SetColour(Byte colour, Byte red, Byte green, Byte blue) {
    // An attribute colour reaches the screen through its palette register, which names a DAC
    // register; that DAC register is the one to change.
    pc::SetDacRegister(pc::ReadPaletteRegister(colour), red, green, blue);
}
void SetTextMode() { pc::SetVideoMode(3); }
bool MonochromeAdapter() { return pc::machine().bios.VideoMode() == kMonochromeMode; }

void PushScreen() {
#ifdef SEMATOR_INVARIANTS
    if (console.screenCopy) {
        std::fputs("semator: invariant broken: PushScreen nested\n", stderr);
        std::abort();
    }
#endif
    // Drops an earlier copy before taking the next, so a second push forgets the first screen.
    // PopScreen writes to wherever videoBase points by then, so pointing at another page in
    // between restores onto that page.
    ReleaseScreenCopy();
    console.screenCopy = pc::machine().dos.Allocate(kScreenSaveBytes);
    CopyFromScreen(console.screenCopy.get());
    ++console.pushes;
}

void PopScreen() {
    if (!console.screenCopy) return;
    CopyToScreen(console.screenCopy.get());
    ReleaseScreenCopy();
}

void DropScreen() { ReleaseScreenCopy(); }

void ScreenInit() {
    const auto& bios = pc::machine().bios;
    // Read before page 0 is selected, since that call changes the active page.
    console.savedPage = bios.ActivePage();
    SelectPage(0);
    if (MonochromeAdapter()) {
        console.videoBase = {pc::kMonoSegment, 0};
        console.normalShape = 0x0B0C;
        console.blockShape = 0x010C;
    } else {
        console.videoBase = {pc::kColourSegment, 0};
        BlinkOff();
        console.normalShape = 0x0607;
        console.blockShape = 0x0107;
    }
    // Set last, when the base and the normal shape that ConsoleExit uses are in place.
    pc::machine().dos.SetBreakVector([] { ConsoleExit(); });
}

void ConsoleStart() {
    ScreenInit();
    console.savedCursorColumn = CursorColumn();
    console.savedCursorRow = CursorRow();
    console.startScreen = pc::machine().dos.Allocate(kScreenSaveBytes);
    // Must be copied before ClearScreen wipes it.
    CopyFromScreen(console.startScreen.get());
    SetCursorShape(kCursorHidden);
    ClearScreen();
}

void ConsoleExit() {
    // The page comes first: SetCursor below acts on the active page and CopyToScreen on videoBase.
    SelectPage(console.savedPage);
    PointAtPage(console.savedPage);
    // Empty when a break comes after ScreenInit alone, before ConsoleStart took its copy; no
    // screen or cursor position is put back then.
    if (console.startScreen) CopyToScreen(console.startScreen.get());
    SetCursorShape(kCursorNormal);
    BlinkOn();
    if (console.startScreen) SetCursor(console.savedCursorColumn, console.savedCursorRow);
    pc::machine().dos.Exit(0);
}

void CheckVideoMode() {
    const auto& bios = pc::machine().bios;
    const Byte mode = bios.VideoMode();
    const Word columns = bios.Columns();
    const int rows = bios.RowsMinusOne() + 1;
    const bool graphics = (mode >= 4 && mode <= 6) || (mode >= 13 && mode <= 19);
    // A screen copy holds 43 rows (43 x 160 = 6,880 bytes), and CellAddress relies on 80 columns.
    if (columns == 80 && rows <= 43 && !graphics) {
        ScreenInit();
        return;
    }
    PrintLine(GameText(TextId::VideoModeUnsupported) + TwoDigits(mode) + " ("_cp +
              ByteText(static_cast<Byte>(columns & 0xFF)) + "x"_cp + ByteText(static_cast<Byte>(rows)) + ")"_cp);
    EndProgram(kExitUnsupportedMode);
}

}  // namespace semator
