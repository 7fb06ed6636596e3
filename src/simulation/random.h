#pragma once
// The game's uniform random generator, re-seeded at every tick: from the time of day, or, in a
// shift with a seed, from that seed and the tick.

#include <cstdint>
#include <optional>

#include "base/types.h"

namespace semator {

struct RandomState {
    std::uint32_t seed = 1;
    std::optional<std::uint64_t> shiftSeed;  // the seed of the shift, if it has one
    Byte lateRunningLevel = 1;               // how hard the late running is drawn: 1 to 5, 1 the game's own
    friend bool operator==(const RandomState&, const RandomState&) = default;
};
extern RandomState randomState;

// Seeds the generator for this tick: from the time of day, or from the shift's seed and the tick.
// The time of day is read either way.
void Randomize();
// Seeds the generator from the shift's seed and the tick, as Randomize does, without reading the
// time; nothing without a seed.
void SeedRandomForTick();
// Seeds the generator with a fixed value (tests).
void SeedRandom(std::uint32_t seed);
// A whole number 0..k-1, uniform; 0 for k = 0.
std::uint32_t RandomBelow(std::uint32_t k);

}  // namespace semator
