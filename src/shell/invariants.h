#pragma once
// The rules the game keeps whatever the player does, checked after every key and every pass of
// the main loop in builds with SEMATOR_INVARIANTS.

#include <string>

#include "state/game_state.h"

namespace semator {

// What a check compares with: the game as it stood before the key or the pass.
struct InvariantBaseline {
    Tick clock = 0;
    OneBased<Word, 1, kTrainCount> arrivalLateness{};
    OneBased<Word, 1, kTrainCount> departureLateness{};
};

// Where a check is made: a key moves no clock, a pass moves it by exactly one.
enum class Checkpoint : Byte { kAfterKey, kAfterPass };

// The game as it stands now, to compare with after the key or the pass.
InvariantBaseline TakeBaseline();
// The first broken rule of those that hold whenever the game waits (segments, occupants, texts,
// the video memory), or empty.
std::string BrokenStationRule();
// The first broken rule in one line, or empty when every rule holds.
std::string BrokenInvariant(const InvariantBaseline& before, Checkpoint at);
// Writes the broken rule on stderr and aborts; returns when every rule holds.
void CheckInvariants(const InvariantBaseline& before, Checkpoint at);

}  // namespace semator
