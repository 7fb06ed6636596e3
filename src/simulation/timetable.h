#pragma once
// The timetable of the shift: the 22 trains with their numbers, stations and times.

#include "state/game_state.h"

namespace semator {

// Loads the 22 trains of the timetable and clears the segments, flags and occupants.
void BuildTimetable();
// The arrival time the timetable gives a train (1 to 22), before any postponement.
Tick TimetableArrival(int train);

}  // namespace semator
