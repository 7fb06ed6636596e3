#pragma once
// The station refresh: redraws the holding and approach lines, the track texts, the signal
// labels, the segments and the indicators, recomputes the ready flags, admits due trains and
// rebuilds the occupants.

namespace semator {

void RefreshStation();

}  // namespace semator
