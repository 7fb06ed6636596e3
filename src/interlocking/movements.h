#pragma once
// The fourteen train movements with their checks and refusals.

#include <optional>

#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

// Why a movement is refused; kNoRefusal when it is not.
enum RefusalCode : Byte {
    kNoRefusal = 0,
    kRefusedNoRoute = 201,
    kRefusedNoTrain = 202,
    kRefusedTrackOccupied = 203,
    kRefusedTooEarly = 204,
    kRefusedWrongWay = 205,
    kRefusedNoExitToZagorz = 207,
    kRefusedReverseDirection = 208,
};

// Where a permitted movement takes a train: from a holding place, needing another one free (the
// track it enters, or the approach it leaves by), for a train with the exit code (0: any).
struct MovementShape {
    bool departure = false;
    int source = 0;
    int needFree = 0;
    Byte exitCode = 0;
};
// The shape of a movement; none for the three never permitted and for any other code.
std::optional<MovementShape> ShapeOf(MovementCode movement);

// The refusal's message, 39 characters; empty for any other code.
TextView RefusalMessage(RefusalCode refusal);
// The refusal of the movement's first failing check as the station stands, or kNoRefusal when it
// may be made (also for any other code, which does nothing). Changes nothing and shows nothing.
RefusalCode MovementRefusal(MovementCode movement);
// Makes the movement unless a check refuses it; gives the refusal and shows nothing.
RefusalCode TryMovement(MovementCode movement);
// Performs the movement, or shows the refusal of its first failing check; any other code does
// nothing.
void MoveTrain(MovementCode movement);
// The refusal on the bottom line for two seconds, then 78 blanks.
void ShowRefusal(RefusalCode refusal);

}  // namespace semator
