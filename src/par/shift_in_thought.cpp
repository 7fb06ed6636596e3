/*
 * Steps the global game state through a shift without screen or keys, so a caller can try codes
 * and see what follows. StartShiftInThought overwrites that state; then NextMoment moves it on and
 * ServeInThought plays a code at the moment reached. The Moment handed back in must be the one the
 * state stands at, since only its train and clock say where to resume.
 */
#include "par/shift_in_thought.h"

#include "interlocking/auto_movement.h"
#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "simulation/late_running.h"
#include "simulation/random.h"
#include "simulation/timetable.h"
#include "simulation/train_progress.h"

namespace semator {

namespace {

// The walk over the trains as the game makes it, stopping at each short wait (a moment of its own)
// and moving late trains without showing a refusal.
class WalkInThought : public TrainWalker {
public:
    bool WaitForLateArrival(Byte) override { return false; }
    void AutoMove(Byte train) override {
        if (const std::optional<MovementCode> movement = AutoMovementFor(train)) TryMovement(*movement);
    }
    void AnnounceWaiting(Byte, bool) override {}
};

}  // namespace

ShiftFacts FactsOfThisShift() {
    ShiftFacts facts;
    for (int i = 1; i <= kTrainCount; ++i) facts.arrivalTimes[i] = game.trains[i].arrivalTime;
    facts.lastTick = game.clock < game.shiftEnd ? game.clock : game.shiftEnd;
    return facts;
}

ShiftFacts FactsOfTheSeed(std::uint64_t seed, Byte level) {
    ShiftFacts facts;
    facts.arrivalTimes = ArrivalTimesOfTheSeed(seed, level);
    return facts;
}

ShiftFacts FactsToCome() {
    if (randomState.shiftSeed) return FactsOfTheSeed(*randomState.shiftSeed, randomState.lateRunningLevel);
    ShiftFacts facts = FactsOfThisShift();
    // The clock would end the count at the present tick; the rest of the shift is still to come.
    facts.lastTick = kShiftEnd;
    return facts;
}

void RefreshInThought() { UpdateStation(); }

void StartShiftInThought(const ShiftFacts& facts) {
    // The reset below wipes the whole state, so the speed level is carried across it.
    const Byte speed = game.speedLevel;
    game = GameState{};
    game.speedLevel = speed;
    BuildTimetable();
    // Set after BuildTimetable, so that the times from the facts are the ones that stand.
    for (int i = 1; i <= kTrainCount; ++i) game.trains[i].arrivalTime = facts.arrivalTimes[i];
    // As start-up: a refresh, the first progress, the start-up routes, a refresh.
    UpdateStation();
    WalkInThought walk;
    WalkTrains(walk);
    SetStartUpRoutes();
    UpdateStation();
}

std::optional<Moment> NextMoment(Moment now, Tick lastTick) {
    WalkInThought walk;
    WalkPoint from;
    // Only a finished tick advances the clock. With lastTick 100, {100, 0} gives none, but {100,
    // 5} still resumes tick 100 at train 5.
    if (now.lateTrain == 0) {
        if (now.clock >= lastTick) return std::nullopt;
        ++game.clock;
    } else {
        from = WalkPoint{now.lateTrain, true};
    }
    if (const std::optional<WalkPoint> stopped = WalkTrains(walk, from)) return Moment{game.clock, stopped->train};
    return Moment{game.clock, 0};
}

bool ServeInThought(TextView code) {
    const bool served = PerformOperationCode(code, true);
    // Runs even when no code was served.
    UpdateStation();
    return served;
}

}  // namespace semator
