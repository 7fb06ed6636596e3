/*
 * Puts the machine's video adapter into a known or disturbed state, acts through the mode, palette
 * and blink calls, then reads the shared adapter's fields back. A default-built adapter serves as
 * the reference for palette and DAC. The mode tests disturb state before the switch, so a default
 * that passes must have been restored and not merely left alone.
 */
#include <vector>

#include "console/video.h"
#include "pc/video_bios.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using Adapter = Fresh;

TEST_F(Adapter, StartsWithTheStandardPaletteAndColours) {
    struct Case {
        int nibble;
        pc::Rgb shown;
    };
    const std::vector<Case> cases = {
        {0x0, {0, 0, 0}},    {0x1, {0, 0, 42}},   {0x2, {0, 42, 0}},   {0x4, {42, 0, 0}},
        {0x6, {42, 21, 0}},  // brown, not dark yellow
        {0x7, {42, 42, 42}}, {0x8, {21, 21, 21}}, {0xE, {63, 63, 21}}, {0xF, {63, 63, 63}},
    };
    // Colours come from the adapter as the fixture leaves it; no mode is set first. Levels run
    // from 0 to 63, so 42 is two thirds of full and 21 one third.
    const auto& video = pc::machine().video;
    for (const auto& c : cases) EXPECT_EQ(video.ColourOf(static_cast<Byte>(c.nibble)), c.shown) << c.nibble;
}

TEST_F(Adapter, SettingAModeBringsBackItsDefaults) {
    struct Case {
        Byte mode;
        std::uint32_t start;
        Word cursorShape;
    };
    const std::vector<Case> cases = {{3, 0xB8000, 0x0607}, {7, 0xB0000, 0x0B0C}};
    const pc::VideoAdapter defaults;
    // The second round starts in the mode the first one set, so mode 7 is entered from mode 3.
    for (const auto& c : cases) {
        auto& video = pc::machine().video;
        video.palette[1] = 0x3F;
        GreyPalette();
        pc::SetCursorShape(0x0F00);
        pc::SetBlink(false);
        pc::SelectDisplayPage(2);
        pc::SetCursorPosition(2, 10, 10);
        // Lands in the first cell of the mode about to be set; the blank expected at (1, 1) below
        // proves that the switch clears the screen. The host counts cells from 1, the cursor
        // fields from 0.
        video.Store(c.start, 'X');

        pc::SetVideoMode(c.mode);
        EXPECT_EQ(video.mode, c.mode);
        EXPECT_EQ(pc::machine().bios.VideoMode(), c.mode);
        EXPECT_EQ(video.palette, defaults.palette) << int{c.mode};
        EXPECT_EQ(video.dac, defaults.dac) << int{c.mode};
        EXPECT_EQ(video.cursorShape, c.cursorShape) << int{c.mode};
        EXPECT_TRUE(video.blink) << int{c.mode};
        EXPECT_EQ(pc::machine().bios.ActivePage(), 0);
        EXPECT_EQ(video.displayStart, c.start);
        EXPECT_EQ(video.cursorColumn, 0);
        EXPECT_EQ(video.cursorRow, 0);
        EXPECT_EQ(host.CharAt(1, 1), ' ');
        EXPECT_EQ(host.AttrAt(1, 1), 0x07);
    }
}

TEST_F(Adapter, GreyPaletteGivesGreysOfTheSameBrightness) {
    struct Case {
        pc::Rgb colour;
        Byte grey;  // 30 % red + 59 % green + 11 % blue, rounded
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0},    {{63, 63, 63}, 63}, {{21, 21, 21}, 21}, {{0, 0, 42}, 5},  {{0, 42, 0}, 25}, {{42, 0, 0}, 13},
        {{42, 21, 0}, 25}, {{0, 1, 0}, 1},     {{0, 0, 4}, 0},     {{0, 21, 1}, 13},  // 12.5: halves round up
        {{0, 45, 45}, 32},                                                            // 31.5
        {{63, 0, 63}, 26},
    };
    auto& video = pc::machine().video;
    // The twelve cases take DAC entries 100 to 111, and must be stored before the conversion.
    for (std::size_t i = 0; i < cases.size(); ++i) video.dac[100 + i] = cases[i].colour;
    GreyPalette();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Byte g = cases[i].grey;
        EXPECT_EQ(video.dac[100 + i], (pc::Rgb{g, g, g})) << i;
    }
    // Covers the entries the test did not write too.
    for (const pc::Rgb& c : video.dac) EXPECT_TRUE(c.red == c.green && c.green == c.blue);
}

TEST_F(Adapter, TextModeThreeBringsTheColoursBackAfterGrey) {
    const pc::VideoAdapter defaults;
    GreyPalette();
    // Without this, a GreyPalette that did nothing would let the test pass.
    ASSERT_NE(pc::machine().video.dac, defaults.dac);
    SetTextMode();
    EXPECT_EQ(pc::machine().video.dac, defaults.dac);
}

TEST_F(Adapter, BlinkOffAndOnSetTheMeaningOfBitSeven) {
    // Off comes first, so the true seen later can only come from BlinkOn.
    BlinkOff();
    EXPECT_FALSE(pc::machine().video.blink);
    BlinkOn();
    EXPECT_TRUE(pc::machine().video.blink);
}

}  // namespace
}  // namespace semator::testing
