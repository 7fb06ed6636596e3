#include "display/quick_reference.h"

#include <array>

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/video.h"
#include "display/colour_scheme.h"

namespace semator {

namespace {

constexpr Byte kTextAttr = 0x07;
constexpr Byte kStatusRow = 25;
constexpr Byte kStatusAttr = 0x0B;
constexpr Byte kStatusTailAttr = 0x0A;

// Highlight strings from row 3: the codes stand out in the attribute of a set segment.
// clang-format off
constexpr std::array<TextView, 21> kLines = {
    " Odcinki toru (nazwy w dowolnej kolejności, np. ~ZRR3~ lub ~R3ZR~):"_cp,
    "   ~ZRR3  R3R2  R2R1  R1P1  R2P2  R3P3  P3L1~"_cp,
    "   ~L1RL  L1L2  L3L4  P1L4  L4CC  P2L2  L2L3~"_cp,
    "   tory stacyjne: ~P1P1  P2P2  P3P3~"_cp,
    ""_cp,
    " Zwrotnice (przestawienie obu odcinków): ~L4  L2  L1  R2  R3~"_cp,
    ""_cp,
    " Przebiegi pociągów:"_cp,
    "   wjazdy:   ~ZRP3  ZRP2  ZRP1  CCP2  RLP2  RLP3~"_cp,
    "   wyjazdy:  ~P2ZR  P1CC  P2CC  P2RL  P3RL~"_cp,
    "   odwrotny kierunek ruchu, zawsze odmowa: ~P3ZR  P1ZR  CCP1~"_cp,
    ""_cp,
    " Skróty: ~P1  P2  P3  ZR  CC  RL~ - gotowy przebieg pociągu z tego miejsca"_cp,
    ""_cp,
    " Klawisze:"_cp,
    "   ~spacja~    kod operacji (~Enter~ wykonuje, ~Esc~ rezygnuje, ~Backspace~ cofa)"_cp,
    "   ~+~ lub ~=~    szybciej              ~-~ lub ~_~    wolniej"_cp,
    "   ~A~, ~D~, ~F10~  wykaz opóźnień        ~/~ lub ~?~    ta ściąga"_cp,
    "   ~Q~         koniec gry             ~Ctrl+C~    koniec gry"_cp,
    ""_cp,
    " Zielone kwadraty na schemacie: przebieg gotowy; czerwone: niemożliwy."_cp,
};
// clang-format on

}  // namespace

void ShowQuickReference() {
    WriteText(1, 1, scheme.arrivalsHeadAttr, " Kody operacji                         "_cp);
    WriteText(41, 1, scheme.departuresHeadAttr, " Ściąga dyżurnego ruchu                 "_cp);
    Byte row = 3;
    for (TextView line : kLines) {
        WriteHighlighted(1, row, kTextAttr, scheme.segmentOnAttr, line);
        ++row;
    }
    WriteStatusLine(kStatusRow, kStatusAttr, kStatusTailAttr,
                    " Naciśnij dowolny klawisz..."_cp + Spaces(7) + "~"_cp + Spaces(16) + "Kody wpisuj po spacji.     "_cp);
}

}  // namespace semator
