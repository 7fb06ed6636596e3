#pragma once
// The words the program's reports use for a shift: its times, its trains, and what /VERIFY= says
// of its par.

#include <string>

#include "base/types.h"
#include "par/par.h"

namespace semator {

// "08:04", the game time of a tick as the clock shows it.
std::string GameTime(Tick t);
// "08:04:30", a tick to the half minute.
std::string TickTime(Tick t);
// The train's number without its leading spaces: "E 371", "3264".
std::string TrainNumberText(Byte train);
// What /VERIFY= adds of the par of a shift played to its end, against the shift in the game
// state: the par and the delay that was avoidable, each train that left late (its minutes, its
// part of the par, when the par's plan sends it out), and the plan moment by moment.
std::string ParReport(const Par& par);

}  // namespace semator
