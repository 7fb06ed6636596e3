#pragma once
// The screen that stays: the logo, the two board headings and the station diagram with the
// captions of the neighbouring stations.

namespace semator {

// Draws the logo, the two headings and the twelve diagram lines in the colours of the scheme.
void DrawStaticScreen();

}  // namespace semator
