/*
 * Draws the parts of the main screen that do not change with the trains, and lends out the
 * diagram's text by line. DrawStaticScreen writes the logo, the headings, the diagram and last the
 * captions, taking the diagram's rows from DiagramRow. The diagram's strings serve twice: they are
 * drawn here, and the lookup of station elements searches them for labels through DiagramLineText.
 */
#include "display/static_screen.h"

#include <iterator>

#include "console/drawing.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/diagram.h"

namespace semator {

namespace {

struct LogoLine {
    Byte row;
    Byte attribute;
    TextView text;
};

constexpr Byte kLogoColumn = 68;

// clang-format off
constexpr LogoLine kLogo[] = {
    {3, 0x02, "   ╔═══╗   "_cp},
    {4, 0x0A, "╔══════║══╗"_cp},
    {5, 0x0E, "╚══║═╗ ╚══╝"_cp},
    {6, 0x0F, "   ╚═║══╗  "_cp},
    {7, 0x07, "     ╚══╝  "_cp},
};
// clang-format on

// The twelve lines of the station diagram, 76 characters each, on diagram lines 1 to 12;
// the captions of the neighbouring stations are written over them in the game's language.
// clang-format off
constexpr TextView kDiagram[] = {
    R"(                                                           _______________CC)"_cp,
    R"(                                                          /            Cisna)"_cp,
    R"(                                                         /                  )"_cp,
    R"(               R1_______________________________________/L4                 )"_cp,
    R"(                /   >P1▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒P1>    /                     )"_cp,
    R"(               /                                     /                      )"_cp,
    R"(            R2/_____________________________________/L3                     )"_cp,
    R"(             /   <P2▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒P2<> \L2                        )"_cp,
    R"(            /                                     \                         )"_cp,
    R"(  ZR_______/_______________________________________\______________________RL)"_cp,
    R"(  Zagórz  R3     >P3▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒P3<>    L1                Łupków)"_cp,
    R"(                                                                            )"_cp,
};
// clang-format on

struct Caption {
    Byte column;
    Byte line;
    TextId text;
};

constexpr Caption kCaptions[] = {
    {63, 3, TextId::ViaDuszatyn},
    {3, 12, TextId::ViaSzczawne},
    {63, 12, TextId::ViaKomancza},
};

}  // namespace

TextView DiagramLineText(Byte line) {
    if (line < 1 || line > std::size(kDiagram)) return {};
    return kDiagram[line - 1];
}

void DrawStaticScreen() {
    for (const LogoLine& line : kLogo) WriteText(kLogoColumn, line.row, line.attribute, line.text);
    WriteText(1, 1, scheme.arrivalsHeadAttr, GameText(TextId::ArrivalsHeading));
    WriteText(31, 1, scheme.departuresHeadAttr, GameText(TextId::DeparturesHeading));
    for (int k = 1; k <= 12; ++k) {
        WriteHighlighted(1, DiagramRow(static_cast<Byte>(k)), scheme.diagramAttr, scheme.diagramAltAttr,
                         kDiagram[k - 1]);
    }
    // The captions must follow the diagram lines, whose blanks would otherwise wipe them out.
    for (const Caption& caption : kCaptions) {
        WriteText(caption.column, DiagramRow(caption.line), scheme.diagramAttr, GameText(caption.text));
    }
}

void DrawLevelNote(Byte level) {
    constexpr Byte kLevelRow = 11;
    // One digit is shown, the last one: level 3 gives 3, level 12 gives 2. The view made from this
    // array is used up within the call below, while the array still exists.
    const Byte digit[1] = {static_cast<Byte>('0' + level % 10)};
    WriteText(1, kLevelRow, scheme.holdingAttr, GameText(TextId::LevelNote) + TextView(digit, 1));
}

}  // namespace semator
