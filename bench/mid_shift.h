#pragma once
// A game brought to a moment of the shift by the scripted signalman, for benchmarks that time
// one step of it.

#include "host/scripted_host.h"
#include "state/game_state.h"
#include "support/signalman.h"

namespace semator::bench {

// Plays a fresh game on the host with the signalman until the clock reaches the tick and the
// game waits with no command open, and leaves it there; false if the game ended before.
bool PlayUntil(ScriptedHost& host, testing::Signalman& signalman, Tick clock);

// One whole shift played by the signalman on a fresh game; returns the program's exit code.
int PlayWholeShift(ScriptedHost& host, testing::Signalman& signalman);

}  // namespace semator::bench
