#include "interlocking/admission.h"

#include <cstdint>

#include "state/game_state.h"

namespace semator {

namespace {

// Holding places as a bit per place index.
using PlaceSet = std::uint8_t;

template <typename... Places>
constexpr PlaceSet PlacesOf(Places... places) {
    return static_cast<PlaceSet>(((1u << places) | ...));
}

inline constexpr Byte kAnyExit = 0;
inline constexpr PlaceSet kNoPlaces = 0;

// One way a train may come up to the entry signal of a side.
struct Admission {
    Byte side;
    PlaceSet mustBeEmpty;
    PlaceSet mustBeOccupied;
    Byte exitCode;  // of the train to be admitted, or kAnyExit
};

// Every rule needs the approach itself empty, so at most one train waits before each signal.
// clang-format off
constexpr Admission kAdmissions[] = {
    {kExitZR, PlacesOf(kPlaceP1, kPlaceP3, kPlaceZR, kPlaceCC, kPlaceRL), kNoPlaces,          kAnyExit},
    {kExitZR, PlacesOf(kPlaceRL, kPlaceZR),                               PlacesOf(kPlaceP1), kExitRL},
    {kExitZR, PlacesOf(kPlaceCC, kPlaceZR),                               PlacesOf(kPlaceP3), kExitCC},
    {kExitRL, PlacesOf(kPlaceP2, kPlaceZR, kPlaceCC, kPlaceRL),           kNoPlaces,          kAnyExit},
    {kExitRL, PlacesOf(kPlaceP3, kPlaceRL),                               kNoPlaces,          kExitRL},
    {kExitRL, PlacesOf(kPlaceP2, kPlaceCC, kPlaceRL),                     kNoPlaces,          kExitCC},
    {kExitCC, PlacesOf(kPlaceP2, kPlaceCC, kPlaceZR),                     kNoPlaces,          kExitZR},
    {kExitCC, PlacesOf(kPlaceP2, kPlaceRL, kPlaceCC),                     kNoPlaces,          kExitRL},
    {kExitCC, PlacesOf(kPlaceP2, kPlaceCC),                               kNoPlaces,          kExitCC},
};
// clang-format on

bool Holds(const Admission& rule, Byte exitCode) {
    for (int place = game.holdingPlaces.first; place <= game.holdingPlaces.last; ++place) {
        const bool occupied = game.holdingPlaces[place].occupant != kNoTrain;
        if ((rule.mustBeEmpty >> place & 1) != 0 && occupied) return false;
        if ((rule.mustBeOccupied >> place & 1) != 0 && !occupied) return false;
    }
    return rule.exitCode == kAnyExit || rule.exitCode == exitCode;
}

}  // namespace

bool MayEnterApproach(Byte side, Byte train) {
    if (train < 1 || train > kTrainCount) return false;
    const Byte exitCode = game.trains[train].exitCode;
    for (const Admission& rule : kAdmissions) {
        if (rule.side == side && Holds(rule, exitCode)) return true;
    }
    return false;
}

}  // namespace semator
