#pragma once
// The pointer a live host answers presses with: the station's answer, its codes as the keys a
// terminal delivers when they are typed, and what it shows as cells over the bottom row.

#include "host/pointer.h"

namespace semator {

// A pointer of its own (the entrance it remembers) for one game.
Pointer StationPointer();

}  // namespace semator
