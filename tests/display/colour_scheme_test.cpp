/*
 * Checks which colour scheme is loaded, and what the palette becomes, for combinations of adapter
 * mode and command-line switches. The table test puts a mode and arguments on the host, resets,
 * selects the scheme and then compares the global scheme with one of two complete expected sets.
 * Two predicates read the sixteen palette entries back from the machine's video adapter. Scheme
 * and palette are judged separately because the switches act on them separately: /MONO changes the
 * scheme, while /VGAMONO and /CB leave it alone and change the palette.
 */
#include "display/colour_scheme.h"

#include <string>
#include <vector>

#include "pc/machine.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// The high nibble of an attribute is the background and the low nibble the foreground, so a late
// arrival (0x74) differs from an on-time place (0x70) in its foreground alone. Designated
// initialisers must keep the order in which ColourScheme declares its fields.
constexpr ColourScheme kExpectedColour = {
    .diagramAttr = 0x07,
    .diagramAltAttr = 0x03,
    .holdingAttr = 0x30,
    .segmentOffAttr = 0x07,
    .timeOfDayAttr = 0x07,
    .segmentOnAttr = 0x0E,
    .signalWaitAttr = 0xE0,
    .arrivalAttr = 0x7F,
    .arrivalPlaceAttr = 0x70,
    .departureAttr = 0xE0,
    .departurePlaceAttr = 0xE1,
    .arrivalLateAttr = 0x74,
    .departureLateAttr = 0xE4,
    .arrivalsHeadAttr = 0x8F,
    .departuresHeadAttr = 0x8E,
    .movementOnAttr = 0x0A,
    .movementOffAttr = 0x04,
    .holdingRow = 8,
    .diagramTop = 12,
    .timeOfDayColumn = 70,
    .timeOfDayRow = 1,
};

// Three attributes serve for everything here: 0x02, 0x0A and 0x70. Arrivals and departures
// therefore look alike, and the positions are the same as in the colour set.
constexpr ColourScheme kExpectedMonochrome = {
    .diagramAttr = 0x02,
    .diagramAltAttr = 0x02,
    .holdingAttr = 0x70,
    .segmentOffAttr = 0x02,
    .timeOfDayAttr = 0x0A,
    .segmentOnAttr = 0x0A,
    .signalWaitAttr = 0x70,
    .arrivalAttr = 0x0A,
    .arrivalPlaceAttr = 0x02,
    .departureAttr = 0x0A,
    .departurePlaceAttr = 0x02,
    .arrivalLateAttr = 0x70,
    .departureLateAttr = 0x70,
    .arrivalsHeadAttr = 0x70,
    .departuresHeadAttr = 0x70,
    .movementOnAttr = 0x0A,
    .movementOffAttr = 0x02,
    .holdingRow = 8,
    .diagramTop = 12,
    .timeOfDayColumn = 70,
    .timeOfDayRow = 1,
};

bool PaletteIsGrey() {
    const auto& video = pc::machine().video;
    for (Byte nibble = 0; nibble < 16; ++nibble) {
        const pc::Rgb c = video.ColourOf(nibble);
        if (c.red != c.green || c.green != c.blue) return false;
    }
    return true;
}

// Whether the palette is the colour-blind one: light green and red changed, the rest as it was.
bool PaletteIsColourBlind() {
    const auto& video = pc::machine().video;
    // A newly constructed adapter supplies the unchanged palette to compare with.
    const pc::VideoAdapter standard;
    for (Byte nibble = 0; nibble < 16; ++nibble) {
        const bool changed = video.ColourOf(nibble) != standard.ColourOf(nibble);
        // Fails both ways: when an entry other than 4 and 10 has changed, and when 4 or 10 has
        // not.
        if (changed != (nibble == 4 || nibble == 10)) return false;
    }
    return video.ColourOf(10) == pc::Rgb{21, 45, 58} && video.ColourOf(4) == pc::Rgb{50, 20, 0};
}

struct SchemeCase {
    const char* name;
    std::uint8_t videoMode;
    std::vector<std::string> arguments;
    bool monochrome;
    bool grey;
    bool colourBlind = false;
};

using SelectColourSchemeTest = Fresh;

TEST_F(SelectColourSchemeTest, LoadsTheSetForTheAdapterAndTheSwitches) {
    // A switch must match as a whole but in either case: /MONOX loads the colour set, /mono the
    // monochrome one. /VGAMONO with /CB expects grey and not colour-blind, since greying changes
    // entries besides 4 and 10.
    const std::vector<SchemeCase> cases = {
        {"colour adapter", 3, {}, false, false},
        {"/MONO on colour", 3, {"/MONO"}, true, false},
        {"/mono in lower case", 3, {"/mono"}, true, false},
        {"an argument only beginning with /MONO", 3, {"/MONOX"}, false, false},
        {"monochrome adapter", 7, {}, true, false},
        {"monochrome adapter with /MONO", 7, {"/MONO"}, true, false},
        {"/VGAMONO alone", 3, {"/VGAMONO"}, false, true},
        {"/VGAMONO with /MONO", 3, {"/VGAMONO", "/MONO"}, true, true},
        {"/CB: blue and orange for green and red", 3, {"/CB"}, false, false, true},
        {"/cb in lower case", 3, {"/cb"}, false, false, true},
        {"/CB with /VGAMONO: all grey", 3, {"/VGAMONO", "/CB"}, false, true},
        {"/CB with /MONO", 3, {"/CB", "/MONO"}, true, false, true},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.startVideoMode = c.videoMode;
        host.arguments = c.arguments;
        ResetEverything(host);
        // Without a coloured palette to start from, a grey left by the previous case could pass
        // for the result of this one.
        ASSERT_FALSE(PaletteIsGrey());
        SelectColourScheme();
        EXPECT_TRUE(scheme == (c.monochrome ? kExpectedMonochrome : kExpectedColour));
        EXPECT_EQ(PaletteIsGrey(), c.grey);
        EXPECT_EQ(PaletteIsColourBlind(), c.colourBlind);
    }
    // Grey of the colour-blind palette: the blue as light as its own brightness.
    host.arguments = {"/VGAMONO", "/CB"};
    // The start mode is still 3, from the last row of the table.
    ResetEverything(host);
    SelectColourScheme();
    // With the usual brightness weights, 0.30 * 21 + 0.59 * 45 + 0.11 * 58 is about 39.2, hence
    // 39. The greying must therefore work on the colour-blind blue, not on the standard light
    // green.
    EXPECT_EQ(pc::machine().video.ColourOf(10), (pc::Rgb{39, 39, 39}));
}

}  // namespace
}  // namespace semator::testing
