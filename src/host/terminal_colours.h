#pragma once
// How an attribute byte of the adapter looks on a terminal: attribute, palette, DAC, then the
// nearest colour the terminal can show; or the looks of the monochrome adapter.

#include <cstdint>

#include "pc/video_adapter.h"

namespace semator {

// What colours the terminal can show.
enum class ColourDepth { None, Eight, Sixteen, Indexed256, Direct };

struct Rgb8 {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(Rgb8, Rgb8) = default;
};

// A 6-bit DAC colour on the 8-bit scale (63 gives 255, 42 gives 170, 21 gives 85).
Rgb8 FromDac(pc::Rgb dac);
// The nearest of the 256 indexed colours, never one of the first 16 that terminals let users theme.
int NearestIndexed256(Rgb8 colour);
// The nearest of the first count (8 or 16) ANSI colours, in their usual PC shades.
int NearestAnsi(Rgb8 colour, int count);
// The colour as one number 0xRRGGBB for a direct-colour terminal (never one of 0..7).
int DirectColour(Rgb8 colour);

// How one cell looks: terminal colour numbers (-1 when monochrome) and the renditions.
struct CellLook {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    bool invisible = false;
    friend constexpr bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of an attribute on the adapter as it is programmed now.
CellLook LookOf(std::uint8_t attribute, const pc::VideoAdapter& adapter, ColourDepth depth);

}  // namespace semator
