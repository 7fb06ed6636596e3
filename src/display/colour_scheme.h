#pragma once
// The screen's attributes and fixed positions, and the colour and monochrome sets.

#include "base/text.h"

namespace semator {

struct ColourScheme {
    Byte diagramAttr = 0x07;
    Byte diagramAltAttr = 0x03;
    Byte holdingAttr = 0x30;
    Byte segmentOffAttr = 0xE0;
    Byte timeOfDayAttr = 0x07;
    Byte segmentOnAttr = 0x0E;
    Byte signalWaitAttr = 0xE0;
    Byte arrivalAttr = 0x7F;
    Byte arrivalPlaceAttr = 0x70;
    Byte departureAttr = 0xE0;
    Byte departurePlaceAttr = 0xE1;
    Byte arrivalLateAttr = 0x74;
    Byte departureLateAttr = 0xE4;
    Byte arrivalsHeadAttr = 0x8F;
    Byte departuresHeadAttr = 0x8E;
    Byte movementOnAttr = 0x0A;
    Byte movementOffAttr = 0x04;

    Byte holdingRow = 8;
    Byte diagramTop = 12;
    Byte timeOfDayColumn = 70;
    Byte timeOfDayRow = 1;

    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};
extern ColourScheme scheme;

// Loads the colour or the monochrome set (mode 7 or "/MONO"); "/CB" gives the palette for
// colour-blind players, "/VGAMONO" greys it.
void SelectColourScheme();
// Whether the monochrome set is loaded: its squares differ only in brightness.
bool MonochromeSchemeLoaded();
// Green and red, which colour-blind players confuse, become sky blue and vermilion.
void ColourBlindPalette();

}  // namespace semator
