#include "display/colour_scheme.h"

#include "console/formatting.h"
#include "console/video.h"

namespace semator {

ColourScheme scheme;

namespace {

constexpr Byte kRed = 4;
constexpr Byte kLightGreen = 10;

// The two sets. Loading one writes every variable; the screen positions are the same in both.
constexpr ColourScheme kColourSet = {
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
};

// A monochrome adapter knows normal (0x02), bright (0x0A) and inverse (0x70).
constexpr ColourScheme kMonochromeSet = {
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
};

}  // namespace

void ColourBlindPalette() {
    // The possible movements (light green) and the impossible ones with the late trains (red)
    // take two colours of a palette made for colour-blind eyes, the one blue, the other orange,
    // each as bright as the colour it stands for is dark or light.
    SetColour(kLightGreen, 21, 45, 58);
    SetColour(kRed, 50, 20, 0);
}

void SelectColourScheme() {
    // Before the grey, so that both together give greys of the colour-blind palette.
    if (FindSwitch("/CB"_cp) != 0) ColourBlindPalette();
    if (FindSwitch("/VGAMONO"_cp) != 0) GreyPalette();
    // "/MONO" is asked only on a colour adapter: a monochrome one has no choice.
    const bool monochrome = MonochromeAdapter() || FindSwitch("/MONO"_cp) != 0;
    scheme = monochrome ? kMonochromeSet : kColourSet;
}

bool MonochromeSchemeLoaded() { return scheme == kMonochromeSet; }

}  // namespace semator
