/*
 * Keeps the trains of the shift in a constant table and copies them into the shared game state.
 * BuildTimetable first empties the places, segments, ready flags and train records, then fills the
 * records from the rows; the clock, the speed and the approach texts stay as they were. The table
 * itself never changes, so TimetableArrival still gives the planned time after a record in
 * game.trains has been altered.
 */
#include "simulation/timetable.h"

#include "console/formatting.h"
#include "state/game_state.h"

namespace semator {

namespace {

// Times are ticks of half a minute since midnight: 680 is 5 * 120 + 80, so 05:40. In every row the
// location is a neighbour station, so no train starts the shift on a track or before an entry
// signal.
struct TimetableRow {
    TextView trainNumber;
    TextView origin;
    TextView destination;
    Tick arrivalTime;
    Tick departureTime;
    LocationCode location;
    Byte exitCode;
};

// clang-format off
constexpr TimetableRow kTimetable[kTrainCount] = {
    {" 3264"_cp, "Cisna"_cp,        "Sanok       "_cp,  680,  700, kAtDuszatyn, kExitZR},
    {"E 371"_cp, "Zagórz"_cp,       "Cisna       "_cp,  690,  710, kAtSzczawne, kExitCC},
    {"E 309"_cp, "Sanok"_cp,        "Łupków      "_cp,  700,  720, kAtSzczawne, kExitRL},
    {"E 311"_cp, "Ustrzyki Dln"_cp, "Cisna       "_cp,  770,  790, kAtSzczawne, kExitCC},
    {" 3208"_cp, "Łupków"_cp,       "Łupków      "_cp,  780,  830, kAtKomancza, kExitRL},
    {"E 314"_cp, "Cisna"_cp,        "Ustrzyki Dln"_cp,  880,  900, kAtDuszatyn, kExitZR},
    {"E 319"_cp, "Sanok"_cp,        "Cisna       "_cp,  890,  964, kAtSzczawne, kExitCC},
    {"E 342"_cp, "Łupków"_cp,       "Zagórz      "_cp,  950,  970, kAtKomancza, kExitZR},
    {"E 323"_cp, "Zagórz"_cp,       "Nowy Łupków "_cp,  960,  980, kAtSzczawne, kExitRL},
    {"E 318"_cp, "Cisna"_cp,        "Sanok       "_cp, 1040, 1050, kAtDuszatyn, kExitZR},
    {" 3212"_cp, "Nowy Łupków"_cp,  "Nowy Łupków "_cp, 1044, 1092, kAtKomancza, kExitRL},
    {"  612"_cp, "Medilaborce"_cp,  "Przemyśl    "_cp, 1080, 1086, kAtKomancza, kExitZR},
    {"E 322"_cp, "Cisna"_cp,        "Ustrzyki Dln"_cp, 1140, 1160, kAtDuszatyn, kExitZR},
    {"E 341"_cp, "Zagórz"_cp,       "Nowy Łupków "_cp, 1150, 1170, kAtSzczawne, kExitRL},
    {"E 361"_cp, "Zagórz"_cp,       "Cisna       "_cp, 1170, 1190, kAtSzczawne, kExitCC},
    {"E 326"_cp, "Cisna"_cp,        "Cisna       "_cp, 1240, 1270, kAtDuszatyn, kExitCC},
    {"E 344"_cp, "Nowy Łupków"_cp,  "Ustrzyki    "_cp, 1276, 1292, kAtKomancza, kExitZR},
    {"E 346"_cp, "Łupków"_cp,       "Zagórz      "_cp, 1320, 1336, kAtKomancza, kExitZR},
    {" 9345"_cp, "Medilaborce"_cp,  "Cisna       "_cp, 1356, 1366, kAtKomancza, kExitCC},
    {"E 368"_cp, "Zagórz"_cp,       "Łupków      "_cp, 1360, 1372, kAtSzczawne, kExitRL},
    {" 3946"_cp, "Cisna"_cp,        "Medilaborce "_cp, 1410, 1418, kAtDuszatyn, kExitRL},
    {" 8344"_cp, "Łupków"_cp,       "Przemyśl    "_cp, 1430, 1440, kAtKomancza, kExitZR},
};
// clang-format on

}  // namespace

void BuildTimetable() {
    for (HoldingPlace& place : game.holdingPlaces) place.occupant = kNoTrain;
    for (bool& s : game.segments) s = false;
    for (bool& m : game.movementReady) m = false;
    for (TrainRecord& t : game.trains) {
        // A fresh record also clears arrived, departed and both latenesses, which the rows don't
        // carry; without it they would last from one shift into the next.
        t = TrainRecord{};
        t.trainNumber = Spaces(5);
    }
    for (int i = 1; i <= kTrainCount; ++i) {
        // Trains count from 1 and rows from 0: train 1 takes row 0, train 22 row 21. The order of
        // the rows is thus the trains' index, and with it the order in which WalkTrains serves
        // them.
        const TimetableRow& row = kTimetable[i - 1];
        TrainRecord& t = game.trains[i];
        t.arrivalTime = row.arrivalTime;
        t.origin = row.origin;
        t.departureTime = row.departureTime;
        t.exitCode = row.exitCode;
        t.destination = row.destination;
        t.trainNumber = row.trainNumber;
        t.location = row.location;
    }
}

// The train must be 1 to 22, since nothing is checked here and kNoTrain has no row. Train 7 gives
// 890, which is 07:25.
Tick TimetableArrival(int train) { return kTimetable[train - 1].arrivalTime; }

}  // namespace semator
