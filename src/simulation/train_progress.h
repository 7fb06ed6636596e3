#pragma once
// The per-tick progress of every train: lateness, automatic movements, waiting announcements,
// and the boards.

#include "simulation/game_clock.h"

namespace semator {

// A train that came in later than it should leave makes the game wait once more, serving keys
// as the wait of the tick does.
void ProgressTrains(KeyService serve);

}  // namespace semator
