#pragma once
// Setting and reading the segments of a test case as lists of segment codes.

#include <initializer_list>
#include <vector>

#include "state/game_state.h"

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

// The segments a movement's route needs (the same for both movements of a pair).
inline std::vector<int> RouteSegments(int movement) {
    static const std::vector<int> kRoutes[] = {
        {1, 6, 18}, {1, 2, 5, 17}, {1, 2, 3, 4, 16}, {11, 12, 16}, {10, 12, 13, 14, 17}, {8, 9, 13, 17}, {7, 8, 18},
    };
    return kRoutes[(movement - 1) / 2];
}

// Stands the train at the location, as the station refresh would record it.
inline void Place(int train, LocationCode location) {
    game.trains[train].location = location;
    game.holdingPlaces[HoldingPlaceOf(location)].occupant = static_cast<Byte>(train);
}

}  // namespace semator::testing
