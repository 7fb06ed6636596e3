#pragma once
// Random late running: half an hour before a train is due, it may be postponed by 4 to 6 ticks;
// at a harder level (opt-in), more often, by more, and in bunches.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/one_based.h"
#include "base/text.h"
#include "state/game_state.h"

namespace semator {

inline constexpr Byte kMostLateRunningLevel = 5;

// The postponement in ticks for a draw r of 0..140: 5 + the rounded cosine of r.
Byte PostponementFor(std::uint32_t r);

// How a level draws the late running of each train due in half an hour.
struct LateRunningRule {
    std::uint32_t lateInHundred;     // the chance it is postponed, in hundredths
    Byte leastTicks, mostTicks;      // one postponement
    std::uint32_t bunchedInHundred;  // the chance it is brought in just ahead of the next train of its line
    int mostInAllTicks;              // its postponements together (level 1: unbounded)
};
// The rule of a level, 1 to 5 (anything else: the nearest).
const LateRunningRule& RuleOfLevel(Byte level);
// The level a switch's value names: one digit, 1 to 5; none for anything else.
std::optional<Byte> LevelOf(std::string_view value);
// The level of late running the shift is drawn at: the /LEVEL= switch, else 1 (the game's own;
// a value the launch would have refused counts as 1 too).
void ChooseLateRunningLevel();
// The tick's late running: each train due in half an hour may be postponed, and is announced.
void AnnounceLateRunning();
// The tick's late running with each postponement told to the caller (none: told to nobody).
void PostponeDueTrains(void (*postponed)(Byte train, Byte ticks));
// The arrival times a shift's seed gives the trains by its end, every postponement drawn as the
// game draws it: they depend on the seed alone, not on the player. The game state is left as it was.
OneBased<Tick, 1, kTrainCount> ArrivalTimesOfTheSeed(std::uint64_t seed, Byte level = 1);

}  // namespace semator
