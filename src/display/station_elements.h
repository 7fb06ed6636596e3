#pragma once
// The station's elements on the screen, cell by cell: the indicator squares of the movements,
// the cells of the track segments, the labels of the switches, and the places (the entry signals'
// labels, the tracks' labels and train texts, the holding lines). Taken from what the game draws:
// the cells of the diagram's tables, the labels of its text and the spots of the places.

#include <optional>
#include <vector>

#include "base/types.h"
#include "state/station_codes.h"

namespace semator {

enum class ElementKind : Byte { kMovement, kSegment, kSwitch, kPlace };

// One element: a MovementCode, a SegmentCode (of a segment, or of a switch) or a
// HoldingPlaceIndex, by its kind.
struct StationElement {
    ElementKind kind = ElementKind::kMovement;
    Byte code = 0;
    friend constexpr bool operator==(StationElement, StationElement) = default;
};

// Every element that shows at the screen's column and row (1-based), in the order above; the
// drawn screen gives each cell one at most.
std::vector<StationElement> ElementsAt(Byte column, Byte row);
// The element at the cell, if one shows there.
std::optional<StationElement> ElementAt(Byte column, Byte row);
// The station's elements that show on the screen: the movements with a square, every segment
// (the switch legs too), the five switches and the six places.
std::vector<StationElement> ShownElements();

}  // namespace semator
