/*
 * Checks, on the station's start screen, which element each character cell belongs to. The fixture
 * draws the station, and the tests read the screen back through host and compare it with the
 * answers of ElementAt, ElementsAt and ShownElements. The comparison runs both ways: a cell with
 * an element must show the fitting character or colour, and a listed element must own at least one
 * cell. A table of fixed coordinates then pins single cells, so a shifted drawing fails there.
 * Columns and rows count from 1.
 */
#include "display/station_elements.h"

#include <map>
#include <set>
#include <string>

#include "display/colour_scheme.h"
#include "display/layout.h"
#include "interlocking/operation_codes.h"
#include "interlocking/station_refresh.h"
#include "shell/start_up.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// The station as the player first sees it: the static screen, the boards and the holding lines.
class StationElementsTest : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        TakeScreen();
        DrawStation();
        RefreshStation();
    }

    std::string Shown(int column, int row, int width) const {
        std::string text;
        for (int c = column; c < column + width; ++c) text += static_cast<char>(host.CharAt(c, row));
        return text;
    }
};

bool IsTrackCharacter(std::uint8_t c) { return c == '_' || c == '/' || c == '\\'; }

// The lookup below uses at(), which throws for a code that is not listed, so a new place needs its
// name here as well.
const std::map<Byte, std::string> kPlaceNames = {{kPlaceP1, "P1"}, {kPlaceP2, "P2"}, {kPlaceP3, "P3"},
                                                 {kPlaceZR, "ZR"}, {kPlaceCC, "CC"}, {kPlaceRL, "RL"}};

TEST_F(StationElementsTest, EveryCellShowsOneElementAtMostAndEveryElementHasACell) {
    const std::vector<StationElement> shown = ShownElements();
    // The kind is part of the key so that equal codes of two kinds are counted apart.
    std::map<std::pair<Byte, Byte>, int> cellsOf;  // kind and code: how many cells
    for (Byte row = 1; row <= kBottomRow; ++row) {
        for (Byte column = 1; column <= 80; ++column) {
            const std::vector<StationElement> here = ElementsAt(column, row);
            // A second element would make the answer for the cell ambiguous, so the test stops
            // here before it reads front().
            ASSERT_LE(here.size(), 1u) << "column " << int{column} << " row " << int{row};
            if (here.empty()) continue;
            const StationElement e = here.front();
            EXPECT_EQ(ElementAt(column, row), e);
            EXPECT_NE(std::find(shown.begin(), shown.end(), e), shown.end());
            ++cellsOf[{static_cast<Byte>(e.kind), e.code}];
            const std::uint8_t c = host.CharAt(column, row);
            const std::string where = "column " + std::to_string(column) + " row " + std::to_string(row);
            switch (e.kind) {
                case ElementKind::kMovement: EXPECT_EQ(c, kSquareGlyph) << where; break;
                case ElementKind::kSegment: EXPECT_TRUE(IsTrackCharacter(c)) << where; break;
                case ElementKind::kSwitch: {
                    // The label is two characters wide and the cell may be either of them. For R3
                    // at columns 11 and 12, column 11 matches from string index 10 as column - 1,
                    // and column 12 matches from the same index as column - 2.
                    const std::string code = SegmentCodeText(static_cast<SegmentCode>(e.code)).Bytes();
                    EXPECT_TRUE(host.Row(row).substr(column - 1, 2) == code ||
                                host.Row(row).substr(column - 2, 2) == code)
                        << where;
                    break;
                }
                case ElementKind::kPlace: {
                    // Its name, or the holding colour of a train text or a holding line.
                    const std::string& name = kPlaceNames.at(e.code);
                    // The check column > 1 keeps the start index from becoming -1, which as an
                    // unsigned position lies past the end and makes substr throw.
                    const bool named = host.Row(row).substr(column - 1, 2) == name ||
                                       (column > 1 && host.Row(row).substr(column - 2, 2) == name);
                    EXPECT_TRUE(named || host.AttrAt(column, row) == scheme.holdingAttr) << where;
                    break;
                }
            }
        }
    }
    for (const StationElement& e : shown) {
        // The inner parentheses keep the comma between the braces from splitting the macro's
        // arguments. An element that no cell had gets a fresh zero from the map and fails here.
        EXPECT_GT((cellsOf[{static_cast<Byte>(e.kind), e.code}]), 0)
            << "kind " << int(e.kind) << " code " << int{e.code} << " has no cell";
    }
}

TEST_F(StationElementsTest, TheStationsElementsAreTheOnesShown) {
    std::map<ElementKind, int> count;
    // Counts the entries of the list, so an element listed twice raises the number of its kind.
    // The expected numbers add up to 38.
    for (const StationElement& e : ShownElements()) ++count[e.kind];
    EXPECT_EQ(count[ElementKind::kMovement], 10);  // ZRP2 and the three reverse ones have no square
    EXPECT_EQ(count[ElementKind::kSegment], 17);
    EXPECT_EQ(count[ElementKind::kSwitch], 5);
    EXPECT_EQ(count[ElementKind::kPlace], 6);
}

TEST_F(StationElementsTest, EverySquareAndTrackCellOfTheDiagramIsAnElement) {
    // Only the twelve rows of the diagram are searched, as a square or a slash elsewhere on the
    // screen need not be an element.
    for (Byte row = static_cast<Byte>(scheme.diagramTop + 1); row <= scheme.diagramTop + 12; ++row) {
        for (Byte column = 1; column <= 80; ++column) {
            const std::uint8_t c = host.CharAt(column, row);
            if (c != kSquareGlyph && !IsTrackCharacter(c)) continue;
            const std::optional<StationElement> e = ElementAt(column, row);
            // Has to be an ASSERT, since the next line reads through the optional.
            ASSERT_TRUE(e.has_value()) << "column " << int{column} << " row " << int{row};
            EXPECT_EQ(e->kind, c == kSquareGlyph ? ElementKind::kMovement : ElementKind::kSegment);
        }
    }
}

// Column first, then row, as ElementAt takes them; both are Bytes, so a swapped pair would still
// compile.
struct CellCase {
    Byte column;
    Byte row;
    StationElement element;
};

TEST_F(StationElementsTest, TheCellsOfEachKind) {
    // Some elements are tried at several cells: R3 at both letters of its label, and P1 at columns
    // 22, 30 and 49 of row 17. ZR, CC and RL each appear on the diagram and again on their line in
    // rows 8 to 10.
    const CellCase cases[] = {
        {1, 22, {ElementKind::kMovement, kZRP3}},       {78, 13, {ElementKind::kMovement, kCCP2}},
        {5, 22, {ElementKind::kSegment, kSegZR_R3}},    {12, 22, {ElementKind::kSegment, kSegR3_R2}},
        {30, 16, {ElementKind::kSegment, kSegTrackP1}}, {11, 23, {ElementKind::kSwitch, kSwitchR3}},
        {12, 23, {ElementKind::kSwitch, kSwitchR3}},    {58, 16, {ElementKind::kSwitch, kSwitchL4}},
        {3, 22, {ElementKind::kPlace, kPlaceZR}},       {76, 13, {ElementKind::kPlace, kPlaceCC}},
        {75, 22, {ElementKind::kPlace, kPlaceRL}},      {22, 17, {ElementKind::kPlace, kPlaceP1}},
        {30, 17, {ElementKind::kPlace, kPlaceP1}},      {49, 17, {ElementKind::kPlace, kPlaceP1}},
        {30, 20, {ElementKind::kPlace, kPlaceP2}},      {30, 23, {ElementKind::kPlace, kPlaceP3}},
        {1, 8, {ElementKind::kPlace, kPlaceZR}},        {32, 9, {ElementKind::kPlace, kPlaceCC}},
        {20, 10, {ElementKind::kPlace, kPlaceRL}},
    };
    for (const CellCase& c : cases) {
        // Compares an optional with a plain element: an empty optional is unequal to it, so a cell
        // without an element fails here and nothing is read from it.
        EXPECT_EQ(ElementAt(c.column, c.row), c.element) << "column " << int{c.column} << " row " << int{c.row};
    }
    // Beside them: the approach lines, the boards, the logo and the bottom line are no element.
    for (auto [column, row] : {std::pair{40, 8}, {5, 2}, {70, 4}, {10, 25}, {33, 8}, {17, 16}, {54, 19}}) {
        EXPECT_FALSE(ElementAt(static_cast<Byte>(column), static_cast<Byte>(row)).has_value())
            << "column " << column << " row " << row;
    }
}

}  // namespace
}  // namespace semator::testing
