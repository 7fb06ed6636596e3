#pragma once
// The timetable of the shift: the 22 trains with their numbers, stations and times.

namespace semator {

// Loads the 22 trains of the timetable and clears the segments, flags and occupants.
void BuildTimetable();

}  // namespace semator
