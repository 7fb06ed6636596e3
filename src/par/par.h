#pragma once
// The par of a shift: the least total departure delay any player could have reached in it, found
// by an exact search over the shift played in thought with the game's own rules, and a plan of
// operation codes that reaches it.
//
// The search goes from one moment at which a player can type to the next: the wait after each
// tick, and the short wait the train progress makes for a train that came in later than it should
// leave. What is kept of a moment is where each train is and which movements its set routes allow
// before anything else happens; the segments are set within a moment at no cost, since the clock
// stands still while a code is typed. Each state remembers the least delay still to come from it,
// and a branch stops as soon as the delay already certain (every train's lateness so far only
// grows) reaches the best total known, which starts as the game's signalman's.
//
// The search first relaxes one rule: a train that came in late may have its short wait, or not,
// at every tick after its departure time. That is more than any player can do, so its least is a
// bound below the par, and it need not tell one lateness from another, which keeps it small. A
// plan is then sought in the game's own steps that keeps to the bound (then it is the par), or to
// a minute more, and so on.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "par/shift_in_thought.h"

namespace semator {

struct PlannedCode {
    Moment at;
    std::string code;  // as typed into the entry; empty: the entry opened and closed at once
};

struct ShiftOutcome {
    long minutes = 0;                           // the summary's total
    OneBased<Word, 1, kTrainCount> lateness{};  // each train's departure lateness, in ticks
    OneBased<Tick, 1, kTrainCount> sentAt{};    // the clock at which each train left; 0: it did not
};

struct Par {
    long minutes = 0;
    std::vector<PlannedCode> plan;
    ShiftOutcome outcome;          // what the plan reaches, train by train
    long signalmanMinutes = 0;     // what the game's signalman reaches in thought
    std::size_t momentsSeen = 0;   // the size of the search
    bool searchedExactly = false;  // the relaxed search's plan fell short of its bound
};

// How the search goes about it; the par is the same either way (the tests hold it to that), the
// thorough ways only take longer.
struct SearchManner {
    bool relaxedFirst = true;  // first the search that need not tell one lateness from another
    bool everyRoute = false;   // every set of routes left open to choice, needed or not
    // A branch stops early on what the trains yet to come will cost at the least (they cannot
    // leave before they come in), not only on what the trains cost so far.
    bool trainsYetToCome = true;
};

// Where a search begins: the first wait of the shift, or a moment of a shift under way with the
// game state as it stands there.
struct ParStart {
    GameState state;
    Moment at;
    bool refreshed = false;  // the moment has had its refresh: no movement can go before it now
};
// The first wait of the shift, as start-up leaves it.
ParStart StartOfTheShift(const ShiftFacts& facts);
// The game as it stands now, at the moment it is in, once it has had the refresh that serving a
// key brings; the trains due later are given the arrival times of the facts.
ParStart ThisMoment(const ShiftFacts& facts);
// The same for a game state kept from the moment.
ParStart MomentOf(const ShiftFacts& facts, const GameState& state, Moment at);

Par FindPar(const ShiftFacts& facts, SearchManner manner = {});
// The least total delay still reachable from the start, and a plan from there that reaches it.
Par FindParFrom(const ShiftFacts& facts, const ParStart& start, SearchManner manner = {});

// A train that left late in the game, against the par's plan.
struct TrainAgainstPar {
    Byte train = 0;
    long minutes = 0;     // what its lateness counts in the game
    long parMinutes = 0;  // its part of the par
    Tick parSentAt = 0;   // when the par's plan sends it out; 0: it never does
    long Lost() const { return minutes - parMinutes; }
};
// The trains whose lateness counts in the game (each train's departure lateness as the shift
// ended, in ticks), in index order.
std::vector<TrainAgainstPar> TrainsAgainstPar(const Par& par, const OneBased<Word, 1, kTrainCount>& departureLateness);
// Of those, the one that lost the most minutes against the par (the first of equals); none when
// none lost any.
std::optional<TrainAgainstPar> CostliestTrain(const std::vector<TrainAgainstPar>& trains);

// The plan played in thought from the start of the shift: each code served at its moment. The
// watcher, if any, sees the game state as each moment begins.
ShiftOutcome PlayPlanInThought(const ShiftFacts& facts, const std::vector<PlannedCode>& plan,
                               const std::function<void(Moment)>& watch = nullptr);
// The same from the start given; a code before its moment is dropped.
ShiftOutcome PlayPlanInThought(const ShiftFacts& facts, const ParStart& start, const std::vector<PlannedCode>& plan,
                               const std::function<void(Moment)>& watch = nullptr);

}  // namespace semator
