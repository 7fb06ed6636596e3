#include "simulation/random.h"

#include "console/timing.h"

namespace semator {

RandomState randomState;

// Seeds close together (the time of day a tick apart) must still give unrelated draws: the seed is
// mixed before use.
void SeedRandom(std::uint32_t seed) {
    seed ^= seed >> 16;
    seed *= 0x7FEB352Du;
    seed ^= seed >> 15;
    seed *= 0x846CA68Bu;
    seed ^= seed >> 16;
    randomState.seed = seed;
}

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
