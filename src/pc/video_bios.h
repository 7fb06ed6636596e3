#pragma once
// The video BIOS services (interrupt 0x10) the console uses, on the emulated adapter.

#include <cstdint>

namespace semator::pc {

// AH = 0x00: sets a text mode (3 or 7; others as 3 with their mode number), clearing the screen
// and bringing back the default palette, cursor and blinking.
void SetVideoMode(std::uint8_t mode);
// AH = 0x01: cursor shape, start scan line in the high byte, end scan line in the low byte.
void SetCursorShape(std::uint16_t shape);
// AH = 0x02 / 0x03: cursor position of a page, 0-based.
void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);
struct CursorPosition {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
};
CursorPosition ReadCursorPosition(std::uint8_t page);
// AH = 0x05: the page shown.
void SelectDisplayPage(std::uint8_t page);
// AX = 0x1003: bit 7 of the attribute blinks (true) or selects a bright background (false).
void SetBlink(bool blink);
// AX = 0x1007: the DAC register an attribute colour (0..15) is shown through.
std::uint8_t ReadPaletteRegister(std::uint8_t colour);
// AX = 0x1010: sets one DAC register to a colour of 6-bit levels (0..63).
void SetDacRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// AX = 0x101B: turns DAC registers first..first+count-1 into greys of the same brightness.
void SumToGrey(int first, int count);

}  // namespace semator::pc
