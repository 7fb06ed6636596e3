#pragma once
// Drawing helpers over the cell output: highlight strings, characters without attributes, spans,
// the bar gauge and the status line.

#include "base/text.h"

namespace semator {

inline constexpr Byte kHighlightSwitch = '~';
inline constexpr Byte kHighlightNewRow = 0;

// Draws a highlight string: "~" switches between attributes a and b, NUL goes back to the start
// column of the next row, every other character is written in the current attribute.
void WriteHighlighted(Byte column, Byte row, Byte a, Byte b, TextView text);
// Writes the first 80 characters, leaving the attributes as they are.
void WriteChars(Byte column, Byte row, TextView text);
void FillSpan(Byte firstColumn, Byte row, Byte lastColumn, Byte attribute, Byte character);
// A bar of width + 2 cells from the column: (width x percent + 50) div 100 + 1 of them full.
void DrawGauge(Byte column, Byte row, Byte width, Byte fullAttr, Byte emptyAttr, Byte fullChar, Byte emptyChar,
               Byte percent);
// Clears the row to spaces in attribute a, then draws the first 100 characters of the text as a
// highlight string from column 1.
void WriteStatusLine(Byte row, Byte a, Byte b, TextView text);
// The drawing layer's start-up.
void DrawingStart();

}  // namespace semator
