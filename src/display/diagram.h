#pragma once
// The live diagram: segment colours, movement indicators, and the holding and approach texts.

#include "base/text.h"

namespace semator {

// The screen row of a line of the diagram (1 to 12).
Byte DiagramRow(Byte line);
// Sets the attribute of every cell of the segment; codes without cells paint nothing.
void PaintSegment(Byte segment, Byte attribute);
// Writes the indicator square of the movement in the attribute; movements without one paint
// nothing.
void PaintMovementIndicator(Byte movement, Byte attribute);
// The holding text of a waiting place (kPlaceZR, kPlaceCC or kPlaceRL) from a train.
void BuildHoldingText(int place, Byte train);
// The approach text of a line (kApproachZR, kApproachCC or kApproachRL) from the first train
// at the neighbour station (location) that has not arrived.
void BuildApproachText(int approach, Byte location);

}  // namespace semator
