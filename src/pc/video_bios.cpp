/*
 * Keeps two records of the text screen in step: the BIOS variables in m.bios, with a cursor for
 * each of eight pages, and the adapter in m.video, with one cursor and one start address for what
 * is displayed. SetVideoMode resets both, and the later calls build on the page size and active
 * page it stores.
 */
#include "pc/video_bios.h"

#include "pc/machine.h"

namespace semator::pc {

void SetVideoMode(std::uint8_t mode) {
    Machine& m = machine();
    const bool mono = mode == 7;
    m.video.mode = mode;
    ++m.video.modeSets;
    m.video.displayStart = FarAddress{mono ? kMonoSegment : kColourSegment, 0}.Linear();
    // The colour case clears 0x8000 = 8 * 4096, all eight pages at the page size set below; mono
    // clears 0x1000, one page.
    m.video.ClearMemory(m.video.displayStart, mono ? 0x1000 : 0x8000, ' ', 0x07);
    m.video.ResetPalette();
    m.video.blink = true;
    m.bios.SetVideoMode(mode);
    m.bios.SetColumns(80);
    m.bios.SetPageSize(4096);
    m.bios.SetActivePage(0);
    m.bios.SetRowsMinusOne(24);
    for (std::uint8_t page = 0; page < 8; ++page) m.bios.SetCursor(page, 0, 0);
    SetCursorShape(mono ? 0x0B0C : 0x0607);
    m.video.cursorColumn = 0;
    m.video.cursorRow = 0;
}

void SetCursorShape(std::uint16_t shape) {
    Machine& m = machine();
    m.bios.SetCursorShape(shape);
    m.video.cursorShape = shape;
}

void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    Machine& m = machine();
    // Page numbers wrap instead of failing: 9 becomes 1.
    page &= 7;
    m.bios.SetCursor(page, column, row);
    // A hidden page's cursor is only remembered; SelectDisplayPage copies it to the adapter when
    // that page is shown.
    if (page == m.bios.ActivePage()) {
        m.video.cursorColumn = column;
        m.video.cursorRow = row;
    }
}

CursorPosition ReadCursorPosition(std::uint8_t page) {
    const Machine& m = machine();
    return {m.bios.CursorRow(page), m.bios.CursorColumn(page)};
}

void SelectDisplayPage(std::uint8_t page) {
    Machine& m = machine();
    page &= 7;
    m.bios.SetActivePage(page);
    const Word segment = m.video.mode == 7 ? kMonoSegment : kColourSegment;
    // With the page size of 4096, page 2 starts 8192 bytes into the segment.
    m.video.displayStart = FarAddress{segment, 0}.Linear() + std::uint32_t{page} * m.bios.PageSize();
    m.video.cursorColumn = m.bios.CursorColumn(page);
    m.video.cursorRow = m.bios.CursorRow(page);
    ++m.video.changes;
}

void SetBlink(bool blink) {
    Machine& m = machine();
    m.video.blink = blink;
    ++m.video.changes;
}

std::uint8_t ReadPaletteRegister(std::uint8_t colour) { return machine().video.palette[colour & 0x0F] & 0x3F; }

void SetDacRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Machine& m = machine();
    // Levels keep their low six bits, so 64 becomes 0 instead of stopping at 63.
    m.video.dac[index] =
        Rgb{static_cast<Byte>(red & 0x3F), static_cast<Byte>(green & 0x3F), static_cast<Byte>(blue & 0x3F)};
    ++m.video.changes;
}

void SumToGrey(int first, int count) { machine().video.GreyDac(first, count); }

}  // namespace semator::pc
