#pragma once
// The fourteen train movements with their checks and refusals, automatic movement of late
// trains, and the admission of trains to the entry signals.

#include <optional>

#include "console/text.h"

namespace semator {

enum MovementCode : Byte {
    kZRP3 = 1,
    kP3ZR = 2,
    kZRP2 = 3,
    kP2ZR = 4,
    kZRP1 = 5,
    kP1ZR = 6,
    kP1CC = 7,
    kCCP1 = 8,
    kP2CC = 9,
    kCCP2 = 10,
    kP2RL = 11,
    kRLP2 = 12,
    kP3RL = 13,
    kRLP3 = 14,
};

enum RefusalCode : Byte {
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
// The shape of movement 1..14; none for the three never permitted and for any other code.
std::optional<MovementShape> ShapeOf(Byte movement);

// The refusal's message, 39 characters; empty for any other code.
TextView RefusalMessage(Byte refusal);
// The refusal of the movement's first failing check as the station stands, or 0 when it may be
// made (also for codes outside 1..14, which do nothing). Changes nothing and shows nothing.
Byte MovementRefusal(Byte movement);
// Makes the movement unless a check refuses it; gives the refusal (0 when made) and shows nothing.
Byte TryMovement(Byte movement);
// Performs the movement, or shows the refusal of its first failing check.
void MoveTrain(Byte movement);
// The refusal on the bottom line for two seconds, then 78 blanks.
void ShowRefusal(Byte refusal);
// The ready movement of the place where the train stands that a late train takes by itself, or 0.
Byte AutoMovementFor(Byte train);
// Orders the ready movement of the place where the late train stands, if there is one.
void AutoMoveTrain(Byte train);
// Whether the train may come up to the entry signal of the side (201 ZR, 202 CC, 203 RL).
bool MayEnterApproach(Byte side, Byte train);

}  // namespace semator
