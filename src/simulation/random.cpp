#include "simulation/random.h"

#include "console/timing.h"

namespace semator {

RandomState randomState;

void SeedRandom(std::uint32_t seed) { randomState.seed = seed; }

void Randomize() {
    ReadTime();
    SeedRandom(static_cast<std::uint32_t>(HundredthsOfDay()));
}

std::uint32_t RandomBelow(std::uint32_t k) {
    // A 32-bit linear congruential step; the high bits scale to the range.
    randomState.seed = randomState.seed * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randomState.seed) * k) >> 32);
}

}  // namespace semator
