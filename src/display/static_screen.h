#pragma once
// The screen that stays: the logo, the two board headings and the station diagram with the
// captions of the neighbouring stations.

#include "base/text.h"

namespace semator {

// Draws the logo, the two headings and the twelve diagram lines in the colours of the scheme.
void DrawStaticScreen();
// The level of late running on the empty row 11 (only a shift asked to be harder shows it).
void DrawLevelNote(Byte level);
// The text of a diagram line (1 to 12) as drawn, before the captions; empty for any other line.
TextView DiagramLineText(Byte line);

}  // namespace semator
