#pragma once
// Where the places of the station show on the screen beside the track: the train texts on the
// shaded parts of the tracks, the labels of the entry signals and the holding lines. The station
// refresh draws at these spots, and a pointer finds the places by them.

#include "base/types.h"
#include "state/station_codes.h"

namespace semator {

// A place on the diagram: its first column and the diagram line.
struct DiagramSpot {
    int place;
    Byte column;
    Byte line;
};

// The train texts on the shaded parts of the three tracks, 24 columns each.
inline constexpr DiagramSpot kTrackTexts[] = {
    {kPlaceP1, 24, 5},
    {kPlaceP2, 21, 8},
    {kPlaceP3, 21, 11},
};
inline constexpr Byte kTrackTextWidth = 24;

// The two-letter labels of the entry signals.
inline constexpr DiagramSpot kSignalLabels[] = {
    {kPlaceZR, 3, 10},
    {kPlaceCC, 75, 1},
    {kPlaceRL, 75, 10},
};
inline constexpr Byte kSignalLabelWidth = 2;

// The holding lines of the three sides, on rows holdingRow to holdingRow + 2 in this order, each
// 32 columns from column 1.
inline constexpr int kHoldingLinePlaces[] = {kPlaceZR, kPlaceCC, kPlaceRL};
inline constexpr Byte kHoldingColumn = 1;
inline constexpr Byte kHoldingWidth = 32;

}  // namespace semator
