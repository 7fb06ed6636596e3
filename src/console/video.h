#pragma once
// Text output into video memory, cell by cell, with the cursor, display pages, whole-screen
// copies, the start and the end of the console, and the check of the video mode.

#include <cstdint>
#include <memory>

#include "base/text.h"
#include "pc/video_adapter.h"

namespace semator {

inline constexpr std::size_t kScreenSaveBytes = 6880;  // rows 1 to 43 of 160 bytes

// Cursor shape selectors of SetCursorShape.
inline constexpr Byte kCursorHidden = 'y';
inline constexpr Byte kCursorNormal = 'z';
inline constexpr Byte kCursorBlock = '{';

struct ConsoleState {
    pc::FarAddress videoBase{pc::kColourSegment, 0};
    Word normalShape = 0;
    Word blockShape = 0;
    Byte savedPage = 0;
    Byte savedCursorColumn = 1;
    Byte savedCursorRow = 1;
    std::unique_ptr<Byte[]> startScreen;  // the screen ConsoleStart found; kept to the end
    std::unique_ptr<Byte[]> screenCopy;   // the one slot of PushScreen
    unsigned pushes = 0;                  // PushScreen calls, for tests
    friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};
extern ConsoleState console;

// Cell output; columns and rows are 1-based. Nothing is clipped: column 81 is column 1 of the
// next row. Every character passes through TranslateChar.
void PutChar(Byte column, Byte row, Byte character);
void PutAttr(Byte column, Byte row, Byte attribute);
void PutCell(Byte column, Byte row, Byte attribute, Byte character);
// Writes the first 80 characters of the text from the column rightwards in one attribute.
void WriteText(Byte column, Byte row, Byte attribute, TextView text);
void FillAttr(Byte firstColumn, Byte row, Byte lastColumn, Byte attribute);
void FillChars(Byte firstColumn, Byte row, Byte lastColumn, Byte character);
void FillAttrBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte attribute);
void FillCharBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte character);
void FillBox(Byte firstColumn, Byte firstRow, Byte lastColumn, Byte lastRow, Byte attribute, Byte character);
// Spaces in 0x07 over the whole screen as the BIOS reports it, then the cursor to (1, 1).
void ClearScreen();

// Screen state.
void SetCursor(Byte column, Byte row);
Byte CursorColumn();
Byte CursorRow();
void SetCursorShape(Byte selector);
void SelectPage(Byte page);
void PointAtPage(Byte page);
void BlinkOn();
void BlinkOff();
void GreyPalette();
// Shows an attribute colour (0..15) as another colour, in 6-bit levels, through the DAC.
void SetColour(Byte colour, Byte red, Byte green, Byte blue);
void SetTextMode();
// Whether the adapter is the monochrome one (mode 7).
bool MonochromeAdapter();

// The one transient screen copy: PushScreen saves, PopScreen restores and releases, DropScreen
// releases without restoring.
void PushScreen();
void PopScreen();
void DropScreen();

void ScreenInit();
void ConsoleStart();
[[noreturn]] void ConsoleExit();
// Ends the program with its message and exit code 255 in a mode the console cannot draw in.
void CheckVideoMode();

}  // namespace semator
