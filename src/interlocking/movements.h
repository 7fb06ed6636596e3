#pragma once
// The fourteen train movements with their checks and refusals.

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

// The refusal's message, 39 characters; empty for any other code.
TextView RefusalMessage(RefusalCode refusal);
// Performs the movement, or shows the refusal of its first failing check; any other code does
// nothing.
void MoveTrain(MovementCode movement);
// The refusal on the bottom line for two seconds, then 78 blanks.
void ShowRefusal(RefusalCode refusal);

}  // namespace semator
