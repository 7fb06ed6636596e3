#pragma once
// The words the program's reports use for a shift: its times, its trains, and what /VERIFY= says
// of its par.

#include <string>

#include "base/types.h"
#include "par/par.h"
#include "shell/shift_result.h"

namespace semator {

// "1 minute", "12 minutes": a number of minutes in English words.
std::string MinutesText(long minutes);
// "08:04", the game time of a tick as the clock shows it.
std::string GameTime(Tick t);
// "08:04:30", a tick to the half minute.
std::string TickTime(Tick t);
// The facts the par of a shift is found from: its arrival times as they stood at its end, up to
// the tick its clock reached.
ShiftFacts FactsOf(const ShiftResult& shift);
// Each train's departure lateness at the shift's end, in ticks.
OneBased<Word, 1, kTrainCount> DepartureLatenessOf(const ShiftResult& shift);
// The par of a shift played to its end and each train that left late against it.
std::vector<TrainAgainstPar> TrainsAgainstParOf(const ShiftResult& shift, const Par& par);
// What /VERIFY= adds of the par of a shift played to its end: the par and the delay that was
// avoidable, each train that left late (its minutes, its part of the par, when the par's plan
// sends it out), and the plan moment by moment.
std::string ParReport(const Par& par, const ShiftResult& shift);

}  // namespace semator
