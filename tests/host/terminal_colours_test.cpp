/*
 * Checks how a PC text attribute byte turns into a terminal look. LookOf combines the attribute
 * with the video adapter's state and the terminal's colour depth, and answers with two colour
 * numbers and a set of flags. The tests first change the adapter (blinking, a grey DAC, mode 7)
 * because the same attribute means something else under each setting. Expected colours are palette
 * indices, or 0xRRGGBB values at Direct depth.
 */
#include "host/terminal_colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace semator::testing {
namespace {

// GoogleTest builds a new fixture for each test, so adapter changes do not carry over. With blink
// off, bit 7 brightens the background.
class TerminalColours : public ::testing::Test {
protected:
    // A colour adapter as the console leaves it: default palette, bright backgrounds.
    void SetUp() override { adapter->blink = false; }

    std::unique_ptr<pc::VideoAdapter> adapter = std::make_unique<pc::VideoAdapter>();
};

// Levels run from 0 to 63 and scale by 255/63, so 21 gives 85; a plain shift by two would stop at
// 252.
TEST_F(TerminalColours, DacLevelsSpanTheWholeScale) {
    EXPECT_EQ(FromDac({0, 21, 42}), (Rgb8{0, 85, 170}));
    EXPECT_EQ(FromDac({63, 63, 63}), (Rgb8{255, 255, 255}));
}

struct ColourCase {
    const char* what;
    std::uint8_t attribute;
    ColourDepth depth;
    int foreground;
    int background;
    bool bold;
};

// The low four bits pick the foreground, the high four the background. 0x1F is colour 15 on colour
// 1, whose (0, 0, 170) lies nearest to cube entry 19, blue 175. Terminals number red and blue the
// other way round, so 1 becomes 4 in the sixteen colours. At Eight a bright foreground turns bold,
// but a bright background just loses its brightness.
TEST_F(TerminalColours, DefaultPaletteShowsAsTheNearestColours) {
    const std::vector<ColourCase> cases = {
        {"white on blue, 256", 0x1F, ColourDepth::Indexed256, 231, 19, false},
        {"white on blue, 16", 0x1F, ColourDepth::Sixteen, 15, 4, false},
        {"white on blue, 8", 0x1F, ColourDepth::Eight, 7, 4, true},
        {"white on blue, direct", 0x1F, ColourDepth::Direct, 0xFFFFFF, 0x0000AA, false},
        {"yellow on red, 256", 0x4E, ColourDepth::Indexed256, 227, 124, false},
        {"yellow on red, 16", 0x4E, ColourDepth::Sixteen, 11, 1, false},
        {"yellow on red, 8", 0x4E, ColourDepth::Eight, 3, 1, true},
        {"brown, 256", 0x06, ColourDepth::Indexed256, 130, 16, false},
        {"brown, 16", 0x06, ColourDepth::Sixteen, 3, 0, false},
        {"brown, direct", 0x06, ColourDepth::Direct, 0xAA5500, 0x010100, false},
        {"dark grey, 256", 0x08, ColourDepth::Indexed256, 240, 16, false},
        {"light grey on cyan, 8", 0x37, ColourDepth::Eight, 7, 6, false},
        {"bright background, 256", 0xF0, ColourDepth::Indexed256, 16, 231, false},
        {"bright background, 16", 0x9F, ColourDepth::Sixteen, 15, 12, false},
        {"bright background, 8", 0xC0, ColourDepth::Eight, 0, 1, false},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CellLook look = LookOf(c.attribute, *adapter, c.depth);
        EXPECT_EQ(look.foreground, c.foreground);
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_FALSE(look.blink);
    }
}

// 0xF0 spends bit 7 on blinking, which leaves background 7, grey 170; ramp entry 248 is grey 168,
// the nearest.
TEST_F(TerminalColours, WithBlinkingOnBitSevenBlinksInsteadOfBrightening) {
    adapter->blink = true;
    const CellLook look = LookOf(0xF0, *adapter, ColourDepth::Indexed256);
    EXPECT_TRUE(look.blink);
    EXPECT_EQ(look.background, 248);  // light grey, not white
    EXPECT_FALSE(LookOf(0x70, *adapter, ColourDepth::Indexed256).blink);
}

TEST_F(TerminalColours, PaletteOf256NeverUsesTheThemeableSixteen) {
    // The counter is an int because a std::uint8_t would wrap to 0 after 255 and the loop would
    // not end.
    for (int a = 0; a < 256; ++a) {
        const CellLook look = LookOf(static_cast<std::uint8_t>(a), *adapter, ColourDepth::Indexed256);
        EXPECT_GE(look.foreground, 16) << a;
        EXPECT_GE(look.background, 16) << a;
    }
}

TEST_F(TerminalColours, GreyPaletteShowsAsGreysAtEveryDepth) {
    adapter->GreyDac(0, 256);
    // Cube greys have equal red, green and blue steps, so they lie 36 + 6 + 1 = 43 apart: 16, 59
    // and on to 231. The grey ramp starts at 232.
    auto greyIndexed = [](int i) { return i >= 232 || (i >= 16 && (i - 16) % 43 == 0); };
    auto greyAnsi = [](int i) { return i == 0 || i == 7 || i == 8 || i == 15; };
    // Black is expected as 0x010100 at this depth; its red is 1 and its blue 0, so it needs its
    // own exception.
    auto greyDirect = [](int c) { return (c >> 16) == (c & 0xFF) || c == 0x010100; };
    for (int a = 0; a < 256; ++a) {
        const auto attribute = static_cast<std::uint8_t>(a);
        const CellLook indexed = LookOf(attribute, *adapter, ColourDepth::Indexed256);
        EXPECT_TRUE(greyIndexed(indexed.foreground) && greyIndexed(indexed.background)) << a;
        const CellLook ansi = LookOf(attribute, *adapter, ColourDepth::Sixteen);
        EXPECT_TRUE(greyAnsi(ansi.foreground) && greyAnsi(ansi.background)) << a;
        const CellLook eight = LookOf(attribute, *adapter, ColourDepth::Eight);
        EXPECT_TRUE(greyAnsi(eight.foreground) && greyAnsi(eight.background)) << a;
        const CellLook direct = LookOf(attribute, *adapter, ColourDepth::Direct);
        EXPECT_TRUE(greyDirect(direct.foreground) && greyDirect(direct.background)) << a;
    }
}

struct LookCase {
    const char* what;
    std::uint8_t attribute;
    CellLook look;
};

// Colour fields keep their defaults, so expected looks differ in their flags alone.
CellLook Look(bool bold, bool underline, bool reverse, bool blink, bool invisible) {
    CellLook look;
    look.bold = bold;
    look.underline = underline;
    look.reverse = reverse;
    look.blink = blink;
    look.invisible = invisible;
    return look;
}

// In mode 7 the bits choose looks, not colours: foreground 1 underlines and bit 3 brightens, so
// 0x09 does both.
TEST_F(TerminalColours, MonochromeAdapterShowsItsFourLooks) {
    adapter->mode = 7;
    adapter->blink = true;
    const std::vector<LookCase> cases = {
        {"normal", 0x07, Look(false, false, false, false, false)},
        {"bright", 0x0F, Look(true, false, false, false, false)},
        {"underline", 0x01, Look(false, true, false, false, false)},
        {"bright underline", 0x09, Look(true, true, false, false, false)},
        {"inverse", 0x70, Look(false, false, true, false, false)},
        {"blinking", 0x87, Look(false, false, false, true, false)},
        {"invisible", 0x00, Look(false, false, false, false, true)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookOf(c.attribute, *adapter, ColourDepth::Indexed256), c.look);
    }
}

// With no colours to show, contrast decides: a darker foreground than background becomes reverse,
// and equal colours, as in 0x44, become invisible.
TEST_F(TerminalColours, ColoursOnATerminalWithoutColourGoByBrightness) {
    const std::vector<LookCase> cases = {
        {"light on dark", 0x07, Look(false, false, false, false, false)},
        {"white on blue", 0x1F, Look(true, false, false, false, false)},
        {"dark on light", 0x70, Look(false, false, true, false, false)},
        {"same colours", 0x44, Look(false, false, false, false, true)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookOf(c.attribute, *adapter, ColourDepth::None), c.look);
    }
}

}  // namespace
}  // namespace semator::testing
