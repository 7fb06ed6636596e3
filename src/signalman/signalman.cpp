#include "signalman/signalman.h"

#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"

namespace semator {

namespace {

// More codes than any tick needs: a refused code is not typed again until the clock moves.
constexpr int kMostCodesInATick = 24;

Byte Occupant(int place) { return game.holdingPlaces[place].occupant; }
bool Free(int place) { return Occupant(place) == kNoTrain; }

// The departure of the train on the track towards its own line, and the approach it leaves by.
struct Departure {
    int track;
    Byte exitCode;
    MovementCode movement;
    int approach;
};

constexpr Departure kDepartures[] = {
    {kPlaceP1, kExitCC, kP1CC, kPlaceCC}, {kPlaceP2, kExitZR, kP2ZR, kPlaceZR}, {kPlaceP2, kExitCC, kP2CC, kPlaceCC},
    {kPlaceP2, kExitRL, kP2RL, kPlaceRL}, {kPlaceP3, kExitRL, kP3RL, kPlaceRL},
};

std::optional<MovementCode> PlannedDeparture() {
    for (const Departure& d : kDepartures) {
        const Byte i = Occupant(d.track);
        if (i == kNoTrain || game.clock <= game.trains[i].departureTime) continue;
        if (game.trains[i].exitCode == d.exitCode && Free(d.approach)) return d.movement;
    }
    return std::nullopt;
}

std::optional<MovementCode> PlannedArrival() {
    if (const Byte i = Occupant(kPlaceZR); i != kNoTrain) {
        const Byte exit = game.trains[i].exitCode;
        if (exit == kExitCC && Free(kPlaceP1)) return kZRP1;
        if (exit == kExitRL && Free(kPlaceP3)) return kZRP3;
        if (exit == kExitRL && Free(kPlaceP2)) return kZRP2;
    }
    if (!Free(kPlaceCC) && Free(kPlaceP2)) return kCCP2;
    if (const Byte i = Occupant(kPlaceRL); i != kNoTrain) {
        if (game.trains[i].exitCode == kExitRL && Free(kPlaceP3)) return kRLP3;
        if (Free(kPlaceP2)) return kRLP2;
    }
    return std::nullopt;
}

// The next code towards the movement: a leg in the way unset, a missing segment set, then the
// movement itself.
TextView CodeTowards(MovementCode movement) {
    if (const std::optional<SegmentCode> segment = NextToggleTowards(movement)) return SegmentCodeText(*segment);
    return MovementCodeText(movement);
}

}  // namespace

std::optional<MovementCode> Signalman::WantedMovement() {
    if (const std::optional<MovementCode> departure = PlannedDeparture()) return departure;
    return PlannedArrival();
}

Signalman::View Signalman::Look() {
    View view;
    view.clock = game.clock;
    for (int place = 1; place <= 6; ++place) view.occupants[static_cast<std::size_t>(place - 1)] = Occupant(place);
    return view;
}

TextView Signalman::NextCode() {
    if (game.clock != clockSeen_) {
        clockSeen_ = game.clock;
        codesThisTick_ = 0;
    }
    if (codesThisTick_ >= kMostCodesInATick) return {};
    // The game looks for keys many times a tick: he thinks again only when the station has changed.
    const View now = Look();
    if (idle_ && idleAt_ == now) return {};
    const std::optional<MovementCode> movement = WantedMovement();
    if (!movement) {
        idle_ = true;
        idleAt_ = now;
        return {};
    }
    idle_ = false;
    ++codesThisTick_;
    return CodeTowards(*movement);
}

}  // namespace semator
