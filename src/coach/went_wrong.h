#pragma once
// Where a shift went wrong: the first moment after which the least total delay still reachable
// went up, by a code that cost something or a moment let pass; the train it cost the most, and
// what a best plan would have typed there.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/text.h"
#include "par/par.h"

namespace semator {

// A moment the shift passed, with the game state as it stood when the moment began.
struct PassedMoment {
    Moment at;
    GameState state;
};

struct WentWrong {
    std::size_t moment = 0;  // of the moments given: the last from which the least was still reachable
    long leastBefore = 0;    // the least total delay from there
    long leastAfter = 0;     // and from the moment after it
    Byte train = kNoTrain;   // the train whose part of the least grew the most
    long trainMinutes = 0;   // by how much
};

// The first moment after which the least went up; none when it never did.
std::optional<WentWrong> FirstCostlyMoment(const ShiftFacts& facts, const std::vector<PassedMoment>& moments);
// What is said where it went wrong, in the game's language: the least before and after, and the
// train it cost, with the key that takes over.
String WentWrongText(const WentWrong& wrong);

}  // namespace semator
