#include "interlocking/auto_movement.h"

#include <array>

#include "interlocking/movements.h"
#include "state/game_state.h"

namespace semator {

namespace {

// What the occupant of the train's place must be for the movement to be ordered.
inline constexpr Byte kAnyTrainStanding = 1;  // a train with any exit code
inline constexpr Byte kNoCondition = 0;       // nothing beyond the ready flag

struct AutoMovement {
    LocationCode location;
    MovementCode movement;  // ordered when its ready flag is set and the occupant fits
    Byte occupant;          // an exit code, kAnyTrainStanding or kNoCondition
};

// The first fitting row of the train's location wins. A train from ZR bound for RL has no row
// for P2: it goes there only by the signalman's order.
constexpr AutoMovement kAutoMovements[] = {
    {kOnP1, kP1CC, kExitCC},     {kOnP2, kP2ZR, kExitZR},
    {kOnP2, kP2CC, kExitCC},     {kOnP2, kP2RL, kExitRL},
    {kOnP3, kP3RL, kExitRL},     {kBeforeZR, kZRP1, kExitCC},
    {kBeforeZR, kZRP3, kExitRL}, {kBeforeCC, kCCP2, kNoCondition},
    {kBeforeRL, kRLP3, kExitRL}, {kBeforeRL, kRLP2, kAnyTrainStanding},
};

bool OccupantFits(Byte occupant, Byte condition) {
    if (condition == kNoCondition) return true;
    if (occupant == kNoTrain) return false;
    const Byte exit = game.trains[occupant].exitCode;
    if (condition == kAnyTrainStanding) return exit == kExitZR || exit == kExitCC || exit == kExitRL;
    return exit == condition;
}

}  // namespace

std::optional<MovementCode> AutoMovementFor(Byte train) {
    if (train < 1 || train > kTrainCount) return std::nullopt;
    const LocationCode location = game.trains[train].location;
    const int place = HoldingPlaceOf(location);
    if (place == 0) return std::nullopt;
    const Byte occupant = game.holdingPlaces[place].occupant;
    for (const AutoMovement& row : kAutoMovements) {
        if (row.location != location) continue;
        if (game.movementReady[row.movement] && OccupantFits(occupant, row.occupant)) return row.movement;
    }
    return std::nullopt;
}

void AutoMoveTrain(Byte train) {
    if (const std::optional<MovementCode> movement = AutoMovementFor(train)) MoveTrain(*movement);
}

}  // namespace semator
