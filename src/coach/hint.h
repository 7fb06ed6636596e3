#pragma once
// The coach's hint: the next code of a best plan from the moment the game stands at, when to type
// it and what it is for, with the least total delay still reachable from there.

#include <optional>

#include "base/text.h"
#include "par/par.h"
#include "state/station_codes.h"

namespace semator {

struct Hint {
    long leastMinutes = 0;            // the least total delay of the shift still reachable
    std::optional<PlannedCode> next;  // none: nothing more to type, the trains go by themselves
    bool now = false;                 // the code is for this moment; else wait for its moment
    // When to type a code that is not for now: the first whole minute at or after its moment, or,
    // when the code typed then is refused or costs more, the half minute (an odd tick) itself.
    Tick until = 0;
    // The movement the code makes, or the first the plan makes over (or once clear of) the
    // segment it toggles, and the train that makes it.
    std::optional<MovementCode> movement;
    Byte train = kNoTrain;
};

// A train's number as the coach names it: without its leading spaces ("3264", "E 371").
TextView TrainNumberOf(Byte train);

// The hint for the game as it stands, at the moment it is in, once it has had the refresh that
// serving the key brings.
Hint BestHint();
// The same with the facts of the shift given.
Hint HintFrom(const ShiftFacts& facts);
// The hint in the game's language, as one line of at most 80 characters, whole for any delay.
String HintText(const Hint& hint);
// The hint on the bottom row over the saved screen until any key; the game stands still.
void ShowHint();

}  // namespace semator
