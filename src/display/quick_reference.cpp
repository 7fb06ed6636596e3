#include "display/quick_reference.h"

#include <optional>

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"

namespace semator {

namespace {

constexpr Byte kTextAttr = 0x07;
constexpr Byte kStatusAttr = 0x0B;
constexpr Byte kStatusTailAttr = 0x0A;

// A row of the page from row 3: words in the game's language, or codes that read the same in
// every language, or nothing. Both are highlight strings: the codes and keys stand out in the
// attribute of a set segment.
struct Row {
    std::optional<TextId> words;
    TextView codes;
};

// clang-format off
constexpr Row kRows[] = {
    {TextId::ReferenceSegments, {}},
    {{}, "   ~ZRR3  R3R2  R2R1  R1P1  R2P2  R3P3  P3L1~"_cp},
    {{}, "   ~L1RL  L1L2  L3L4  P1L4  L4CC  P2L2  L2L3~"_cp},
    {TextId::ReferenceStationTracks, {}},
    {},
    {TextId::ReferenceSwitches, {}},
    {},
    {TextId::ReferenceMovements, {}},
    {TextId::ReferenceArrivals, {}},
    {TextId::ReferenceDepartures, {}},
    {TextId::ReferenceReverse, {}},
    {},
    {TextId::ReferenceShorthands, {}},
    {},
    {TextId::ReferenceKeys, {}},
    {TextId::ReferenceKeySpace, {}},
    {TextId::ReferenceKeysSpeed, {}},
    {TextId::ReferenceKeysPages, {}},
    {TextId::ReferenceKeysQuitPause, {}},
    {TextId::ReferenceKeyBreak, {}},
    {},
};
// clang-format on

// The squares of the diagram as they look: in the colours of the scheme, in those of the palette
// for colour-blind players, or only brighter and dimmer where no colour is shown.
TextId Legend() {
    if (MonochromeSchemeLoaded() || FindSwitch("/VGAMONO"_cp) != 0) return TextId::ReferenceLegendMonochrome;
    return FindSwitch("/CB"_cp) != 0 ? TextId::ReferenceLegendColourBlind : TextId::ReferenceLegendColour;
}

}  // namespace

void ShowQuickReference() {
    WriteText(1, 1, scheme.arrivalsHeadAttr, GameText(TextId::ReferenceHeading));
    WriteText(41, 1, scheme.departuresHeadAttr, GameText(TextId::ReferenceTitle));
    Byte row = 3;
    for (const Row& r : kRows) {
        WriteHighlighted(1, row, kTextAttr, scheme.segmentOnAttr, r.words ? GameText(*r.words) : r.codes);
        ++row;
    }
    // The coach's keys on the row left free above the legend.
    if (FindSwitch("/COACH"_cp) != 0) {
        WriteHighlighted(1, static_cast<Byte>(row - 1), kTextAttr, scheme.segmentOnAttr,
                         GameText(TextId::ReferenceKeysCoach));
    }
    // The mouse on the row left free above the keys.
    if (FindSwitch("/MOUSE"_cp) != 0) WriteText(1, 16, kTextAttr, GameText(TextId::ReferenceMouse));
    WriteText(1, row, kTextAttr, GameText(Legend()));
    WriteStatusLine(
        kBottomRow, kStatusAttr, kStatusTailAttr,
        " "_cp + GameText(TextId::PressAnyKey) + Spaces(7) + "~"_cp + Spaces(16) + GameText(TextId::ReferenceClosing));
}

}  // namespace semator
