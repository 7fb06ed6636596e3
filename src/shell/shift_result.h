#pragma once
// What a shift came to, as a value: read from the game once, as the program ends, so that what is
// done with the shift afterwards (kept, scored, verified, reported) never reads the game again.

#include <cstdint>
#include <exception>
#include <string>

#include "base/one_based.h"
#include "state/game_state.h"

namespace semator {

enum class ShiftEnding {
    kNotBegun,     // the program ended before the game took the screen (the help, a video mode)
    kEndedEarly,   // the player quit, or broke off, before the clock passed 12:05
    kRanToItsEnd,  // the clock passed 12:05
};

struct TrainResult {
    std::string number;          // "E 371", "3264": the train's number without its spaces
    Tick arrivalTime = 0;        // as it stood at the end, after every postponement
    Word arrivalLateness = 0;    // in ticks
    Word departureLateness = 0;  // in ticks
    friend bool operator==(const TrainResult&, const TrainResult&) = default;
};

struct ShiftResult {
    int exitCode = 0;  // the program's
    ShiftEnding ending = ShiftEnding::kNotBegun;
    Tick clock = kShiftStart;      // where the game's clock stood as the program ended
    Tick shiftEnd = kShiftEnd;     // the last tick of the shift
    long totalDelayMinutes = 0;    // the summary's total
    std::uint16_t speedsUsed = 0;  // bit n: a tick was waited at speed n
    Byte lateRunningLevel = 1;     // the level the late running was drawn at (/LEVEL=)
    OneBased<TrainResult, 1, kTrainCount> trains{};
    // What unwound the program from its host (a replay out of step, a viewer left, a terminal
    // gone, a script at its end); none when the program ended by itself. The state above is the
    // one at that moment: where the clock stood when it happened.
    std::exception_ptr unwoundBy;

    bool Begun() const { return ending != ShiftEnding::kNotBegun; }
    bool RanToItsEnd() const { return ending == ShiftEnding::kRanToItsEnd; }
};

// The shift in the game state as the program stands now, with the program's exit code.
ShiftResult ResultOfThisShift(int exitCode);

}  // namespace semator
