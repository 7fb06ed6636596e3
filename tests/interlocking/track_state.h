#pragma once
// Setting and reading the segments of a test case as lists of segment codes.

#include <initializer_list>
#include <vector>

#include "simulation/game_state.h"

namespace semator::testing {

// Exactly the listed segments set, every other unset.
inline void SetOnly(const std::vector<int>& codes) {
    for (bool& s : game.segments) s = false;
    for (int code : codes) game.segments[code] = true;
}

// The codes of the set segments, in increasing order.
inline std::vector<int> SetSegments() {
    std::vector<int> codes;
    for (int code = game.segments.first; code <= game.segments.last; ++code) {
        if (game.segments[code]) codes.push_back(code);
    }
    return codes;
}

}  // namespace semator::testing
