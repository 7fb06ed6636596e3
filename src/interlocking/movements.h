#pragma once
// The fourteen train movements with their checks and refusals.

#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

enum RefusalCode : Byte {
    kRefusedNoRoute = 201,
    kRefusedNoTrain = 202,
    kRefusedTrackOccupied = 203,
    kRefusedTooEarly = 204,
    kRefusedWrongWay = 205,
    kRefusedNoExitToZagorz = 207,
    kRefusedReverseDirection = 208,
};

// The refusal's message, 39 characters; empty for any other code.
TextView RefusalMessage(Byte refusal);
// Performs the movement, or shows the refusal of its first failing check.
void MoveTrain(Byte movement);
// The refusal on the bottom line for two seconds, then 78 blanks.
void ShowRefusal(Byte refusal);

}  // namespace semator
