#pragma once
// The live diagram: segment colours, movement indicators, and the texts of the holding and
// approach lines.

#include <optional>

#include "base/text.h"
#include "state/game_state.h"
#include "state/station_codes.h"

namespace semator {

// The screen row of a line of the diagram (1 to 12).
Byte DiagramRow(Byte line);
// Sets the attribute of every cell of the segment; codes without cells paint nothing.
void PaintSegment(SegmentCode segment, Byte attribute);
// Writes the indicator square of the movement in the attribute; movements without one paint
// nothing.
void PaintMovementIndicator(MovementCode movement, Byte attribute);
// The segment one of whose cells is at the screen's column and row, if any.
std::optional<SegmentCode> SegmentAtCell(Byte column, Byte row);
// The movement whose indicator square is at the screen's column and row, if any.
std::optional<MovementCode> IndicatorAtCell(Byte column, Byte row);
// The holding text of a train waiting before an entry signal: its number and destination.
Text<32> HoldingText(const TrainRecord& train);
// The approach text of a line: the first train at the neighbour station that has not arrived,
// with its expected arrival, origin and destination; empty when there is none.
Text<40> ApproachText(LocationCode neighbour);

}  // namespace semator
