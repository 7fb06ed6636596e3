#include "host/terminal_colours.h"

#include <array>
#include <limits>

namespace semator {

namespace {

// The 16 ANSI colours in the shades of the PC's default palette, so that it maps onto them exactly.
constexpr std::array<Rgb8, 16> kAnsi = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

Rgb8 Indexed256(int index) {
    if (index >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    const int i = index - 16;
    return {kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]};
}

bool IsGrey(Rgb8 c) { return c.red == c.green && c.green == c.blue; }

int DistanceSquared(Rgb8 a, Rgb8 b) {
    const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// A grey is matched only among greys, so a grey palette never picks up a tint.
template <typename Candidate>
int Nearest(Rgb8 colour, int first, int last, Candidate candidate) {
    const bool grey = IsGrey(colour);
    int best = first, bestDistance = std::numeric_limits<int>::max();
    for (int i = first; i <= last; ++i) {
        const Rgb8 c = candidate(i);
        if (grey && !IsGrey(c)) continue;
        const int d = DistanceSquared(colour, c);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int Luminance(Rgb8 c) { return (30 * c.red + 59 * c.green + 11 * c.blue) / 100; }

// The monochrome adapter: black on black is invisible, black on light grey inverse, foreground
// blue underlined, bit 3 bright, bit 7 blinking while blinking is on.
CellLook MonochromeLook(std::uint8_t attribute, bool blink) {
    const int fore = attribute & 0x07, back = (attribute >> 4) & 0x07;
    CellLook look;
    look.bold = (attribute & 0x08) != 0;
    look.blink = blink && (attribute & 0x80) != 0;
    if (fore == 0 && back == 7) {
        look.reverse = true;
    } else if (fore == 0 && back == 0) {
        look.invisible = true;
    } else if (fore == 1) {
        look.underline = true;
    }
    return look;
}

// Colours on a terminal without colour: the lighter of the two becomes the foreground.
CellLook BrightnessLook(Rgb8 fore, Rgb8 back, bool blink) {
    CellLook look;
    look.blink = blink;
    if (fore == back) {
        look.invisible = true;
        return look;
    }
    look.reverse = Luminance(back) > Luminance(fore);
    look.bold = Luminance(look.reverse ? back : fore) >= 204;
    return look;
}

}  // namespace

Rgb8 FromDac(pc::Rgb dac) {
    auto scale = [](std::uint8_t v) {
        v &= 0x3F;
        return static_cast<std::uint8_t>(v << 2 | v >> 4);
    };
    return {scale(dac.red), scale(dac.green), scale(dac.blue)};
}

int NearestIndexed256(Rgb8 colour) { return Nearest(colour, 16, 255, Indexed256); }

int NearestAnsi(Rgb8 colour, int count) {
    return Nearest(colour, 0, count - 1, [](int i) { return kAnsi[static_cast<std::size_t>(i)]; });
}

int DirectColour(Rgb8 colour) {
    const int value = colour.red << 16 | colour.green << 8 | colour.blue;
    // Direct-colour terminal descriptions take the numbers 0..7 for the themeable ANSI colours;
    // the near-blacks there are lifted by one step of red and green instead.
    return value < 8 ? value | 0x010100 : value;
}

CellLook LookOf(std::uint8_t attribute, const pc::VideoAdapter& adapter, ColourDepth depth) {
    if (adapter.mode == 7) return MonochromeLook(attribute, adapter.blink);
    const bool blink = adapter.blink && (attribute & 0x80) != 0;
    const Rgb8 fore = FromDac(adapter.ColourOf(attribute & 0x0F));
    const Rgb8 back =
        FromDac(adapter.ColourOf(static_cast<std::uint8_t>((attribute >> 4) & (adapter.blink ? 0x07 : 0x0F))));
    CellLook look;
    look.blink = blink;
    switch (depth) {
        case ColourDepth::None: return BrightnessLook(fore, back, blink);
        case ColourDepth::Eight: {
            const int bright = NearestAnsi(fore, 16);
            look.foreground = bright % 8;
            look.bold = bright >= 8;
            // No bright backgrounds: the dim colour of the same hue.
            look.background = NearestAnsi(back, 16) % 8;
            break;
        }
        case ColourDepth::Sixteen:
            look.foreground = NearestAnsi(fore, 16);
            look.background = NearestAnsi(back, 16);
            break;
        case ColourDepth::Indexed256:
            look.foreground = NearestIndexed256(fore);
            look.background = NearestIndexed256(back);
            break;
        case ColourDepth::Direct:
            look.foreground = DirectColour(fore);
            look.background = DirectColour(back);
            break;
    }
    return look;
}

}  // namespace semator
