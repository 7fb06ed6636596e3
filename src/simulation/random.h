#pragma once
// The game's uniform random generator, re-seeded from the time of day at every tick.

#include <cstdint>

namespace semator {

struct RandomState {
    std::uint32_t seed = 1;
};
extern RandomState randomState;

// Seeds the generator from the time of day.
void Randomize();
// Seeds the generator with a fixed value (tests).
void SeedRandom(std::uint32_t seed);
// A whole number 0..k-1, uniform; 0 for k = 0.
std::uint32_t RandomBelow(std::uint32_t k);

}  // namespace semator
