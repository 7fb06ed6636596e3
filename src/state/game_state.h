#pragma once
// The game state shared by the shell, the simulation, the interlocking and the display: the
// clock, the speed, the segments, the ready flags, the holding places, the approach texts and
// the 22 trains.

#include "base/one_based.h"
#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

// Game time in ticks (half minutes) since midnight.
using Tick = Word;

inline constexpr int kTrainCount = 22;
inline constexpr Byte kNoTrain = 0;
inline constexpr Tick kShiftStart = 628;  // 05:14
inline constexpr Tick kShiftEnd = 1450;   // 12:05
inline constexpr Byte kSlowestSpeed = 10;
inline constexpr Byte kFastestSpeed = 1;

struct HoldingPlace {
    Text<32> holdingText;
    Byte occupant = kNoTrain;
    friend bool operator==(const HoldingPlace&, const HoldingPlace&) = default;
};

struct TrainRecord {
    bool arrived = false;
    bool departed = false;
    Tick arrivalTime = 0;
    Word arrivalLateness = 0;
    Tick departureTime = 0;
    Word departureLateness = 0;
    Byte exitCode = 0;
    LocationCode location{};
    Text<5> trainNumber;
    Text<12> origin;
    Text<12> destination;
    friend bool operator==(const TrainRecord&, const TrainRecord&) = default;
};

struct GameState {
    Tick clock = kShiftStart;
    Tick shiftEnd = kShiftEnd;
    Byte speedLevel = 5;
    OneBased<bool, 1, 22> segments{};
    OneBased<bool, 1, 14> movementReady{};
    OneBased<HoldingPlace, 1, 6> holdingPlaces{};
    OneBased<Text<40>, 1, 3> approachTexts{};
    OneBased<TrainRecord, 1, kTrainCount> trains{};
    friend bool operator==(const GameState&, const GameState&) = default;
};
extern GameState game;

// The train standing at a holding place; kNoTrain when it is empty.
inline Byte OccupantOf(int place) { return game.holdingPlaces[place].occupant; }

// The hours and minutes of a game time.
Byte ClockHours(Tick t);
Byte ClockMinutes(Tick t);

}  // namespace semator
