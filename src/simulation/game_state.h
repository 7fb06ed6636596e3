#pragma once
// The game state shared by the shell, the simulation, the interlocking and the display: the
// clock, the speed, the segments, the ready flags, the holding places, the approach texts and
// the 22 trains.

#include <cstdint>

#include "base/text.h"
#include "base/one_based.h"

namespace semator {

// Game time in ticks (half minutes) since midnight.
using Tick = Word;

inline constexpr int kTrainCount = 22;
inline constexpr Byte kNoTrain = 0;
inline constexpr Tick kShiftStart = 628;  // 05:14
inline constexpr Tick kShiftEnd = 1450;   // 12:05
inline constexpr Byte kSlowestSpeed = 10;
inline constexpr Byte kFastestSpeed = 1;

// Where a train is (TrainRecord::location).
enum LocationCode : Byte {
    kOnP1 = 16,
    kOnP2 = 17,
    kOnP3 = 18,
    kBeforeZR = 19,
    kBeforeRL = 20,
    kBeforeCC = 21,
    kAtSzczawne = 22,  // ZR side
    kAtKomancza = 23,  // RL side
    kAtDuszatyn = 24,  // CC side
};

// The line a train leaves on (TrainRecord::exitCode); also the sides of the admission test.
enum ExitDirection : Byte {
    kExitZR = 201,
    kExitCC = 202,
    kExitRL = 203,
};

// The six holding places, in the order of GameState::holdingPlaces.
enum HoldingPlaceIndex : int {
    kPlaceP1 = 1,
    kPlaceP2 = 2,
    kPlaceP3 = 3,
    kPlaceZR = 4,
    kPlaceCC = 5,
    kPlaceRL = 6,
};

// The three approach lines, in the order of GameState::approachTexts.
enum ApproachIndex : int {
    kApproachZR = 1,
    kApproachCC = 2,
    kApproachRL = 3,
};

// The holding place of a train standing at the location; 0 for a neighbour station.
constexpr int HoldingPlaceOf(Byte location) {
    switch (location) {
        case kOnP1: return kPlaceP1;
        case kOnP2: return kPlaceP2;
        case kOnP3: return kPlaceP3;
        case kBeforeZR: return kPlaceZR;
        case kBeforeRL: return kPlaceRL;
        case kBeforeCC: return kPlaceCC;
        default: return 0;
    }
}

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
    Byte location = 0;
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
};
extern GameState game;

// The hours and minutes of a game time.
Byte ClockHours(Tick t);
Byte ClockMinutes(Tick t);
// Loads the 22 trains of the timetable and clears the segments, flags and occupants.
void BuildTimetable();

}  // namespace semator
