/*
 * Copies the end of a shift out of the global game state, the tally and the random state into one
 * value, which stays as it is when those are reset for another game.
 */
#include "shell/shift_result.h"

#include "shell/shift_tally.h"
#include "simulation/delay.h"
#include "simulation/random.h"

namespace semator {

namespace {

std::string WithoutSpaces(const std::string& number) {
    const std::size_t first = number.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Inner spaces stay: " E 371 " becomes "E 371".
    return number.substr(first, number.find_last_not_of(' ') - first + 1);
}

}  // namespace

ShiftResult ResultOfThisShift(int exitCode) {
    ShiftResult result;
    result.exitCode = exitCode;
    if (shiftTally.begun) {
        // The last tick still belongs to the shift, so a clock equal to shiftEnd counts as ended
        // early.
        result.ending = game.clock > game.shiftEnd ? ShiftEnding::kRanToItsEnd : ShiftEnding::kEndedEarly;
    }
    result.clock = game.clock;
    result.shiftEnd = game.shiftEnd;
    result.totalDelayMinutes = TotalDelayMinutes();
    result.speedsUsed = shiftTally.speedsUsed;
    result.lateRunningLevel = randomState.lateRunningLevel;
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        result.trains[i] = {WithoutSpaces(t.trainNumber.Bytes()), t.arrivalTime, t.arrivalLateness,
                            t.departureLateness};
    }
    return result;
}

}  // namespace semator
