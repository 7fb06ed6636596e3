/*
 * Draws text, bars and status lines from the video cell calls, with columns and rows passed on as
 * given. Spans include both their end columns.
 */
#include "console/drawing.h"

#include "console/video.h"
#include "pc/machine.h"

namespace semator {

// The two control characters take no cell. A new row returns to the starting column but keeps the
// current attribute, so a highlight can run over several rows.
void WriteHighlighted(Byte column, Byte row, Byte a, Byte b, TextView text) {
    Byte current = a;
    Byte c = column;
    Byte r = row;
    for (Byte ch : text) {
        if (ch == kHighlightSwitch) {
            current = current == a ? b : a;
        } else if (ch == kHighlightNewRow) {
            c = column;
            ++r;
        } else {
            PutCell(c, r, current, ch);
            ++c;
        }
    }
}

void WriteChars(Byte column, Byte row, TextView text) {
    const TextView shown = text.First(80);
    for (std::size_t i = 0; i < shown.size; ++i) PutChar(static_cast<Byte>(column + i), row, shown[i]);
}

void FillSpan(Byte firstColumn, Byte row, Byte lastColumn, Byte attribute, Byte character) {
    if (lastColumn < firstColumn) return;
    FillAttr(firstColumn, row, lastColumn, attribute);
    FillChars(firstColumn, row, lastColumn, character);
}

void DrawGauge(Byte column, Byte row, Byte width, Byte fullAttr, Byte emptyAttr, Byte fullChar, Byte emptyChar,
               Byte percent) {
    // Rounds to the nearest cell. Both spans include their ends, so the bar covers width + 2
    // cells: width 10 at 25 percent from column 1 gives filled = 3, full cells in columns 1 to 4
    // and empty ones in 5 to 12.
    const auto filled = static_cast<Byte>((static_cast<int>(width) * percent + 50) / 100);
    const auto split = static_cast<Byte>(column + filled);
    FillSpan(column, row, split, fullAttr, fullChar);
    FillSpan(static_cast<Byte>(split + 1), row, static_cast<Byte>(column + width + 1), emptyAttr, emptyChar);
}

void WriteStatusLine(Byte row, Byte a, Byte b, TextView text) {
    const TextView shown = text.First(100);
    const auto width = static_cast<Byte>(pc::machine().bios.Columns() & 0xFF);
    // The whole row is cleared first, as filling it later would wipe the text.
    FillBox(1, row, width, row, a, ' ');
    WriteHighlighted(1, row, a, b, shown);
}

void DrawingStart() { ScreenInit(); }

}  // namespace semator
