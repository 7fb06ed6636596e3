#pragma once
// What the program notes of a shift for its score, beyond the game's own state: whether the
// shift began, and the speeds it was played at.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace semator {

struct ShiftTally {
    bool begun = false;            // the game took the screen
    std::uint16_t speedsUsed = 0;  // bit n: a tick was waited at speed n
    friend bool operator==(const ShiftTally&, const ShiftTally&) = default;
};
extern ShiftTally shiftTally;

// Notes the speed of the tick about to be waited.
inline void NoteSpeed(Byte speedLevel) { shiftTally.speedsUsed |= static_cast<std::uint16_t>(1u << (speedLevel & 15)); }
// A speed level of the game (1 the fastest, 10 the slowest) as players read a speed, the higher
// the faster (10 the fastest); the same formula turns it back.
int SpeedAsPlayersReadIt(int speedLevel);
// The speeds used as the game's levels, the fastest first, as the score table keeps them:
// "1,5,10"; "-" for none.
std::string SpeedsText(std::uint16_t speedsUsed);
// Such a list as players read the speeds, the slowest first: "1,6,10"; "-" for none. Only the
// game's levels count.
std::string SpeedsAsPlayersReadThem(std::string_view levels);

}  // namespace semator
