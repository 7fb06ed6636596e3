#pragma once
// The station refresh: redraws the holding and approach lines, the track texts, the signal
// labels, the segments and the indicators, recomputes the ready flags, admits due trains and
// rebuilds the occupants.

namespace semator {

void RefreshStation();
// What a refresh changes in the game state, in its order and without drawing: the ready flags,
// then the admission of due trains and the occupants. For those who play a shift in thought.
void UpdateStation();

}  // namespace semator
