#pragma once
// A shift played in thought by a careless signalman up to a moment: at some moments he types what
// the game's signalman would, at others a code picked at random from all the game knows, so that
// trains stand anywhere and run late as a newcomer's do.

#include <vector>

#include "par/par.h"

namespace semator::testing {

// Plays the shift of the facts from its start to the first moment at or after the tick (a short
// wait of a late train, or a tick's wait, as the seed picks), and leaves the game state there
// after its refresh, with the train the walk waits for; gives the moment. The codes he typed, at
// their moments, go to the plan if one is given.
Moment PlayCarelesslyInThought(const ShiftFacts& facts, unsigned seed, Tick until,
                               std::vector<PlannedCode>* typed = nullptr);

}  // namespace semator::testing
