/*
 * Answers which station element stands at a screen cell, and lists the elements that can be found
 * on the screen. ElementsAt asks the diagram's tables first, then searches the diagram's text for
 * labels, then compares the cell with the fixed spots of signals, track texts and holding lines.
 * ElementAt takes the first of its results, so the order of those checks is also the order of
 * precedence. Rows depend on the loaded scheme, so it must be in place before any of these calls.
 */
#include "display/station_elements.h"

#include "display/colour_scheme.h"
#include "display/diagram.h"
#include "display/layout.h"
#include "display/static_screen.h"
#include "display/station_spots.h"

namespace semator {

namespace {

// A name written in the diagram's text, and the element it labels.
struct Label {
    TextView text;
    StationElement element;
};

// R1 and L3 also appear in the diagram's text but have no entry, so their cells yield no label.
constexpr Label kLabels[] = {
    {"L4"_cp, {ElementKind::kSwitch, kSwitchL4}}, {"L2"_cp, {ElementKind::kSwitch, kSwitchL2}},
    {"L1"_cp, {ElementKind::kSwitch, kSwitchL1}}, {"R2"_cp, {ElementKind::kSwitch, kSwitchR2}},
    {"R3"_cp, {ElementKind::kSwitch, kSwitchR3}}, {"P1"_cp, {ElementKind::kPlace, kPlaceP1}},
    {"P2"_cp, {ElementKind::kPlace, kPlaceP2}},   {"P3"_cp, {ElementKind::kPlace, kPlaceP3}},
};

constexpr Byte kDiagramLines = 12;

// Whether the diagram line's text holds the label at the column.
bool LabelAt(const Label& label, Byte column, Byte line) {
    const TextView text = DiagramLineText(line);
    for (std::size_t start = column >= label.text.size ? column - label.text.size : 0; start < column; ++start) {
        if (start + label.text.size > text.size) break;
        if (TextView(text.data + start, label.text.size) == label.text) return true;
    }
    return false;
}

// The sum is computed as int and cannot wrap; the end is exclusive, so first 3 and width 2 cover
// columns 3 and 4.
bool Within(Byte column, Byte first, Byte width) { return column >= first && column < first + width; }

StationElement Place(int place) { return {ElementKind::kPlace, static_cast<Byte>(place)}; }

}  // namespace

std::vector<StationElement> ElementsAt(Byte column, Byte row) {
    std::vector<StationElement> found;
    if (const std::optional<MovementCode> movement = IndicatorAtCell(column, row)) {
        found.push_back({ElementKind::kMovement, *movement});
    }
    if (const std::optional<SegmentCode> segment = SegmentAtCell(column, row)) {
        found.push_back({ElementKind::kSegment, *segment});
    }
    // Kept as int because a row above the diagram gives a negative number; the cast to Byte waits
    // until the range is checked.
    const int line = row - scheme.diagramTop;
    if (line >= 1 && line <= kDiagramLines) {
        const auto diagramLine = static_cast<Byte>(line);
        for (const Label& label : kLabels) {
            // A label under a movement's square is the square's cell.
            if (LabelAt(label, column, diagramLine) && !IndicatorAtCell(column, row)) found.push_back(label.element);
        }
        for (const DiagramSpot& spot : kSignalLabels) {
            if (spot.line == line && Within(column, spot.column, kSignalLabelWidth)) found.push_back(Place(spot.place));
        }
        for (const DiagramSpot& spot : kTrackTexts) {
            if (spot.line == line && Within(column, spot.column, kTrackTextWidth)) found.push_back(Place(spot.place));
        }
    }
    const int holding = row - scheme.holdingRow;
    if (holding >= 0 && holding < static_cast<int>(std::size(kHoldingLinePlaces)) &&
        Within(column, kHoldingColumn, kHoldingWidth)) {
        found.push_back(Place(kHoldingLinePlaces[holding]));
    }
    return found;
}

std::optional<StationElement> ElementAt(Byte column, Byte row) {
    const std::vector<StationElement> found = ElementsAt(column, row);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<StationElement> ShownElements() {
    std::vector<StationElement> elements;
    // The movements with a square somewhere on the screen.
    const auto hasSquare = [](Byte movement) {
        for (Byte row = 1; row <= kBottomRow; ++row) {
            for (Byte column = 1; column <= 80; ++column) {
                // An empty optional never equals a movement, so cells without a square drop out by
                // themselves.
                if (IndicatorAtCell(column, row) == movement) return true;
            }
        }
        return false;
    };
    for (Byte m = kZRP3; m <= kRLP3; ++m) {
        if (hasSquare(m)) elements.push_back({ElementKind::kMovement, m});
    }
    for (Byte s = kSegZR_R3; s <= kSegTrackP3; ++s) {
        // Code 15 lies inside the range but has no cells in the diagram's table, so it cannot
        // show.
        if (s != 15) elements.push_back({ElementKind::kSegment, s});
    }
    for (Byte s = kSwitchL4; s <= kSwitchR3; ++s) elements.push_back({ElementKind::kSwitch, s});
    for (int place = kPlaceP1; place <= kPlaceRL; ++place) elements.push_back(Place(place));
    return elements;
}

}  // namespace semator
