/*
 * Turns departure lateness from ticks into counted minutes.
 */
#include "simulation/delay.h"

#include "state/game_state.h"

namespace semator {

// Lateness 2 counts 0, 3 counts 1, 5 counts 2.
long CountedMinutes(Word departureLateness) { return departureLateness > 2 ? departureLateness / 2 : 0; }

long TotalDelayMinutes() {
    long total = 0;
    for (const TrainRecord& t : game.trains) total += CountedMinutes(t.departureLateness);
    return total;
}

}  // namespace semator
