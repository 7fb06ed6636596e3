#pragma once
// A shift played in thought: the game's own rules (the train progress, the refresh's ready flags
// and admission, the movements, the code table) stepped from one moment at which a player can
// type to the next, without screen, keys or waits. It works on the game state itself.

#include <optional>

#include "base/text.h"
#include "state/game_state.h"

namespace semator {

// What of a shift no player can change: when each train is due after all its postponements (a
// postponement is drawn whatever the player does), and the last tick counted.
struct ShiftFacts {
    OneBased<Tick, 1, kTrainCount> arrivalTimes{};
    Tick lastTick = kShiftEnd;
};

// The facts of the shift in the game state: the trains' arrival times as they stand (at the end of
// a shift, after all its postponements), up to the tick the clock has reached.
ShiftFacts FactsOfThisShift();
// The facts of the shift a seed code gives, at a level of late running.
ShiftFacts FactsOfTheSeed(std::uint64_t seed, Byte level = 1);
// The facts of the shift under way, as far as they can be known now: with a seed, every
// postponement its late running will draw; without one, those drawn so far.
ShiftFacts FactsToCome();

// A moment at which a player can type: the wait after a tick's progress, or the short wait for a
// late arrival within it, while the progress stands at that train.
struct Moment {
    Tick clock = kShiftStart;
    Byte lateTrain = 0;  // 0: the wait after the tick's progress
    // Moments in the order they come: a tick's short waits by train, then its wait.
    int Order() const { return clock * 32 + (lateTrain == 0 ? 31 : lateTrain); }
    friend bool operator==(const Moment&, const Moment&) = default;
};

// Sets the game state as start-up leaves it for the first wait, with the shift's arrival times.
void StartShiftInThought(const ShiftFacts& facts);
// What a refresh changes: the ready flags, then the admission of due trains.
void RefreshInThought();
// From a moment, after its last refresh, on to the next one: the clock and the trains' progress,
// late trains taking their ready ways in silence. None after the wait of the last tick.
std::optional<Moment> NextMoment(Moment now, Tick lastTick);
// A code served as the entry serves it, refusals unshown, then the refresh; false for no code.
bool ServeInThought(TextView code);

}  // namespace semator
