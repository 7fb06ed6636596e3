#include "simulation/random.h"

#include "console/timing.h"
#include "state/game_state.h"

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

namespace {
// The shift's seed and the tick, mixed so that neighbouring ticks and similar seeds give unrelated
// draws (a 64-bit finaliser).
std::uint32_t SeedOfTick(std::uint64_t shiftSeed, Tick tick) {
    std::uint64_t x = shiftSeed ^ (std::uint64_t{tick} * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x);
}
}  // namespace

void Randomize() {
    ReadTime();
    if (randomState.shiftSeed) {
        SeedRandomForTick();
    } else {
        SeedRandom(static_cast<std::uint32_t>(HundredthsOfDay()));
    }
}

void SeedRandomForTick() {
    if (randomState.shiftSeed) SeedRandom(SeedOfTick(*randomState.shiftSeed, game.clock));
}

std::uint32_t RandomBelow(std::uint32_t k) {
    // A 32-bit linear congruential step; the high bits scale to the range.
    randomState.seed = randomState.seed * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randomState.seed) * k) >> 32);
}

}  // namespace semator
