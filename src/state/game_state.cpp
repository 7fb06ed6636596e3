#include "state/game_state.h"

namespace semator {

GameState game;

Byte ClockHours(Tick t) { return static_cast<Byte>(t / 120); }
// From the remainder, not from the 8-bit hours, so the minutes stay 0..59 for every tick.
Byte ClockMinutes(Tick t) { return static_cast<Byte>(t % 120 / 2); }

}  // namespace semator
