#include "par/par.h"

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "par/moment_memory.h"
#include "signalman/signalman.h"
#include "simulation/delay.h"
#include "simulation/train_progress.h"

namespace semator {

namespace {

constexpr int kMovements = 14;
// The seven routes, each by its pair of movements: route k is that of movements 2k + 1 and 2k + 2.
constexpr int kRoutes = 7;
constexpr MovementCode FirstMovementOf(int route) { return static_cast<MovementCode>(2 * route + 1); }
constexpr int RouteOf(MovementCode movement) { return (movement - 1) / 2; }

using RouteSet = std::uint8_t;

// The least the trains' lateness will come to by the end, whatever is typed: as late as each is
// now, and a train that is yet to come in no earlier than its arrival time allows it to leave (it
// comes up to its signal at the earliest two ticks before it is due, and could at best go in and
// out at that same moment, in the short wait of a train before it, its lateness still that of the
// tick before).
long CertainDelay(Tick lastTick, int ticksToLeave) {
    long certain = 0;
    for (const TrainRecord& t : game.trains) {
        Word lateness = t.departureLateness;
        if (!t.departed && !t.arrived) {
            const int earliest = std::min<int>(t.arrivalTime + ticksToLeave, lastTick) - t.departureTime;
            if (earliest > lateness) lateness = static_cast<Word>(earliest);
        }
        certain += CountedMinutes(lateness);
    }
    return certain;
}

class ParSearch {
public:
    ParSearch(const ShiftFacts& facts, const ParStart& start, bool relaxed, bool everyRoute,
              std::optional<int> ticksToLeave)
        : facts_(facts),
          start_(start),
          relaxed_(relaxed),
          relaxedNow_(relaxed),
          everyRoute_(everyRoute),
          ticksToLeave_(ticksToLeave) {
        FindRouteSetsThatGoTogether();
    }

    Par Run();

private:
    enum class Stage { kOpening, kRefreshed };
    struct Node {
        Moment at;
        Stage stage = Stage::kOpening;
    };
    struct Choice {
        enum Kind { kFirstMove, kRefresh, kMove, kLeave, kNoWait } kind;
        MovementCode movement = kZRP3;  // of a movement
        RouteSet routes = 0;            // of routes left: those set, of those that matter
        RouteSet matter = 0;
    };
    // A state passed in place on the way to the next choice.
    struct Link {
        MomentKey key;
        long delayBefore;
    };

    bool AtTheEnd(const Node& node) const { return node.at.lateTrain == 0 && node.at.clock >= facts_.lastTick; }
    // The least delay still to come from the node beyond what the trains gone have cost, when it
    // is below the budget; else a bound below it, no less than the budget.
    long Solve(Node node, long budget);
    void ChoicesAt(const Node& node, std::uint16_t firstMoves, std::vector<Choice>& choices) const;
    // Makes the choice and gives the node it leads to; with a plan, writes the codes that make it.
    Node Make(const Node& node, const Choice& choice, std::vector<PlannedCode>* plan, bool& refreshOwed);
    // A plan in the game's own steps that reaches the value the search found; none when no step
    // the game allows keeps to it (the relaxed search's least was a way the game does not have).
    std::optional<std::vector<PlannedCode>> PlanInTheGamesSteps(long value);

    std::uint16_t MovementsNow() const;
    std::uint16_t MovementsWithTheirRoutes() const;
    RouteSet RoutesThatMatter(Moment at) const;

    static void Toggle(Moment at, SegmentCode segment, std::vector<PlannedCode>* plan);
    static void SetRoute(Moment at, MovementCode movement, std::vector<PlannedCode>* plan);
    static void LeaveRoutes(Moment at, RouteSet wanted, RouteSet matter, std::vector<PlannedCode>* plan);
    void FindRouteSetsThatGoTogether();

    // The delay the trains will come to at the least, as the search may count it.
    long Certain() const { return ticksToLeave_ ? CertainDelay(facts_.lastTick, *ticksToLeave_) : TotalDelayMinutes(); }

    // On to the next moment; relaxed, a train that came in two ticks late or more may wait at
    // every tick after its departure time.
    Moment Advance(Moment at);

    // The game state and the node the search begins at.
    void Begin() { game = start_.state; }
    Node StartNode() const { return {start_.at, start_.refreshed ? Stage::kRefreshed : Stage::kOpening}; }

    const ShiftFacts& facts_;
    const ParStart& start_;
    // Relaxed, the search lets every short wait of a train that came in late be had or not, at
    // every tick after its departure time, whatever its lateness: it looks at more than any player
    // could do, so what it finds is a bound below the par, and it need not tell one lateness from
    // another. A plan that reaches the bound exactly reaches the par.
    bool relaxed_;
    bool relaxedNow_;                  // the steps taken now are the relaxed search's, else the game's own
    bool everyRoute_;                  // every route set left open to choice at every moment, needed or not
    std::optional<int> ticksToLeave_;  // the least ticks from a train's arrival time to its departure, if counted
    std::array<bool, 1 << kRoutes> together_{};
    // By depth; deques, so that going deeper never copies what the levels above hold (a vector
    // would, twice over as it grows: the search's memory is bounded).
    std::deque<GameState> saved_;
    std::deque<std::vector<Choice>> choices_;
    std::deque<std::vector<Link>> chains_;
    std::size_t depth_ = 0;
    MomentMemory memory_;
    std::size_t moments_ = 0;
};

// What the trains gone have cost.
long Paid() {
    long paid = 0;
    for (const TrainRecord& t : game.trains) {
        if (t.departed) paid += CountedMinutes(t.departureLateness);
    }
    return paid;
}

void Write(std::vector<PlannedCode>* plan, Moment at, TextView code) {
    if (plan != nullptr) plan->push_back({at, code.Bytes()});
}

bool RouteComplete(int route) { return MovementPossible(FirstMovementOf(route)); }

// Whether the movement would pass every check if its route were set.
bool PossibleWithItsRoute(MovementCode movement) {
    const auto segments = game.segments;
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        if (RouteNeeds(movement, static_cast<SegmentCode>(s))) game.segments[s] = true;
    }
    const bool possible = MovementRefusal(movement) == kNoRefusal;
    game.segments = segments;
    return possible;
}

// Departures first, then arrivals: a track freed is a train taken in.
constexpr std::array<MovementCode, 11> kTryOrder = {kP2ZR, kP1CC, kP2CC, kP2RL, kP3RL, kZRP1,
                                                    kZRP3, kZRP2, kCCP2, kRLP3, kRLP2};

void ParSearch::FindRouteSetsThatGoTogether() {
    // With the interlocking's own toggles: a set of routes goes together when, set one after the
    // other from nothing, all of them stand at the end.
    const auto segments = game.segments;
    for (int set = 0; set < (1 << kRoutes); ++set) {
        for (int s = game.segments.first; s <= game.segments.last; ++s) game.segments[s] = false;
        bool together = true;
        for (int route = 0; route < kRoutes && together; ++route) {
            if ((set >> route & 1) == 0) continue;
            for (Byte s = 1; s <= kSegTrackP3; ++s) {
                const auto segment = static_cast<SegmentCode>(s);
                if (!RouteNeeds(FirstMovementOf(route), segment) || game.segments[s]) continue;
                if (BlockingSegment(segment)) together = false;
                ToggleSegment(segment);
            }
        }
        for (int route = 0; route < kRoutes && together; ++route) {
            if ((set >> route & 1) != 0 && !RouteComplete(route)) together = false;
        }
        together_[static_cast<std::size_t>(set)] = together;
    }
    game.segments = segments;
}

std::uint16_t ParSearch::MovementsNow() const {
    std::uint16_t movements = 0;
    for (MovementCode m : kTryOrder) {
        if (MovementRefusal(m) == kNoRefusal && MovementPossible(m))
            movements = static_cast<std::uint16_t>(movements | 1u << m);
    }
    return movements;
}

std::uint16_t ParSearch::MovementsWithTheirRoutes() const {
    std::uint16_t movements = 0;
    for (MovementCode m : kTryOrder) {
        if (PossibleWithItsRoute(m)) movements = static_cast<std::uint16_t>(movements | 1u << m);
    }
    return movements;
}

// The routes whose segments can make a difference before the next refresh: those a train standing
// now at a place could take, by itself or by the first code of the next moment. A train taken in
// by itself can only leave after that; no train comes up to a signal before the refresh.
RouteSet ParSearch::RoutesThatMatter(Moment at) const {
    const Tick nextClock = at.lateTrain == 0 ? static_cast<Tick>(game.clock + 1) : game.clock;
    auto fits = [](Byte train, const MovementShape& shape) {
        return shape.exitCode == 0 || game.trains[train].exitCode == shape.exitCode;
    };
    RouteSet matter = 0;
    for (Byte code = 1; code <= kMovements; ++code) {
        const auto m = static_cast<MovementCode>(code);
        const std::optional<MovementShape> shape = ShapeOf(m);
        if (!shape) continue;
        const Byte train = game.holdingPlaces[shape->source].occupant;
        if (train == kNoTrain || !fits(train, *shape)) continue;
        if (!shape->departure) {
            matter = static_cast<RouteSet>(matter | 1u << RouteOf(m));
            // And the way out of the track it would enter.
            for (Byte other = 1; other <= kMovements; ++other) {
                const auto d = static_cast<MovementCode>(other);
                const std::optional<MovementShape> out = ShapeOf(d);
                if (out && out->departure && out->source == shape->needFree && fits(train, *out) &&
                    game.trains[train].departureTime < nextClock) {
                    matter = static_cast<RouteSet>(matter | 1u << RouteOf(d));
                }
            }
        } else if (game.trains[train].departureTime < nextClock) {
            matter = static_cast<RouteSet>(matter | 1u << RouteOf(m));
        }
    }
    return matter;
}

void ParSearch::Toggle(Moment at, SegmentCode segment, std::vector<PlannedCode>* plan) {
    ToggleSegment(segment);
    Write(plan, at, SegmentCodeText(segment));
}

void ParSearch::SetRoute(Moment at, MovementCode movement, std::vector<PlannedCode>* plan) {
    // Each toggle sets a segment or frees one: a route stands after a few.
    for (int n = 0; n < 22; ++n) {
        const std::optional<SegmentCode> segment = NextToggleTowards(movement);
        if (!segment) return;
        Toggle(at, *segment, plan);
    }
}

void ParSearch::LeaveRoutes(Moment at, RouteSet wanted, RouteSet matter, std::vector<PlannedCode>* plan) {
    for (int route = 0; route < kRoutes; ++route) {
        if ((wanted >> route & 1) != 0) SetRoute(at, FirstMovementOf(route), plan);
    }
    for (int route = 0; route < kRoutes; ++route) {
        if ((matter >> route & 1) == 0 || (wanted >> route & 1) != 0 || !RouteComplete(route)) continue;
        // Broken where no wanted route needs it.
        for (Byte s = 1; s <= kSegTrackP3; ++s) {
            const auto segment = static_cast<SegmentCode>(s);
            if (!RouteNeeds(FirstMovementOf(route), segment)) continue;
            bool needed = false;
            for (int other = 0; other < kRoutes; ++other) {
                if ((wanted >> other & 1) != 0 && RouteNeeds(FirstMovementOf(other), segment)) needed = true;
            }
            if (!needed) {
                Toggle(at, segment, plan);
                break;
            }
        }
    }
}

void ParSearch::ChoicesAt(const Node& node, std::uint16_t firstMoves, std::vector<Choice>& choices) const {
    choices.clear();
    if (node.stage == Stage::kOpening) {
        // Before the moment's first refresh a movement whose route stands may go first; else the
        // refresh that every other code brings.
        for (MovementCode m : kTryOrder) {
            if ((firstMoves >> m & 1) != 0) choices.push_back({Choice::kFirstMove, m});
        }
        choices.push_back({Choice::kRefresh});
        // Relaxed, a short wait may also not be had at all.
        if (relaxedNow_ && node.at.lateTrain != 0) choices.push_back({Choice::kNoWait});
        return;
    }
    const std::uint16_t moves = MovementsWithTheirRoutes();
    for (MovementCode m : kTryOrder) {
        if ((moves >> m & 1) != 0) choices.push_back({Choice::kMove, m});
    }
    // The routes left set for the trains that take them by themselves, or at the next moment:
    // the larger sets first.
    const RouteSet matter = everyRoute_ ? static_cast<RouteSet>((1u << kRoutes) - 1) : RoutesThatMatter(node.at);
    for (int size = kRoutes; size >= 0; --size) {
        for (RouteSet set = matter;; set = static_cast<RouteSet>((set - 1) & matter)) {
            if (std::popcount(set) == size && together_[set]) choices.push_back({Choice::kLeave, kZRP3, set, matter});
            if (set == 0) break;
        }
    }
}

ParSearch::Node ParSearch::Make(const Node& node, const Choice& choice, std::vector<PlannedCode>* plan,
                                bool& refreshOwed) {
    const Moment at = node.at;
    switch (choice.kind) {
        case Choice::kFirstMove:
            TryMovement(choice.movement);
            Write(plan, at, MovementCodeText(choice.movement));
            RefreshInThought();
            refreshOwed = false;
            return {at, Stage::kRefreshed};
        case Choice::kRefresh:
            RefreshInThought();
            // Brought by the first code that follows, or by the moment's own closing refresh.
            refreshOwed = true;
            return {at, Stage::kRefreshed};
        case Choice::kMove:
            // A refresh still owed comes first: by the route's first toggle, or by an empty entry.
            if (refreshOwed && MovementPossible(choice.movement)) Write(plan, at, {});
            refreshOwed = false;
            SetRoute(at, choice.movement, plan);
            TryMovement(choice.movement);
            Write(plan, at, MovementCodeText(choice.movement));
            RefreshInThought();
            return {at, Stage::kRefreshed};
        case Choice::kLeave:
        case Choice::kNoWait: break;
    }
    if (choice.kind == Choice::kNoWait) return {Advance(at), Stage::kOpening};
    LeaveRoutes(at, choice.routes, choice.matter, plan);
    RefreshInThought();
    refreshOwed = false;
    return {Advance(at), Stage::kOpening};
}

// Lateness enough for a short wait at every tick after the departure time.
constexpr Word kAlwaysLate = 30000;

Moment ParSearch::Advance(Moment at) {
    if (relaxedNow_) {
        for (TrainRecord& t : game.trains) {
            if (t.location >= kOnP1 && t.location <= kOnP3 && t.arrivalLateness >= 2) t.arrivalLateness = kAlwaysLate;
        }
    }
    return *NextMoment(at, facts_.lastTick);
}

long ParSearch::Solve(Node node, long budget) {
    if (chains_.size() <= depth_) {
        chains_.resize(depth_ + 1);
        choices_.resize(depth_ + 1);
        saved_.resize(depth_ + 1);
    }
    chains_[depth_].clear();
    long passed = 0;  // what the trains gone on the way in place have cost
    long result = 0;
    bool exact = false;
    for (;;) {
        ++moments_;
        const long paid = Paid();
        // Every train not gone is at least as late as it is now.
        const long certain = Certain() - paid;
        if (AtTheEnd(node) || passed + certain >= budget) {
            result = passed + certain;
            exact = AtTheEnd(node);
            break;
        }
        const std::uint16_t firstMoves = node.stage == Stage::kOpening ? MovementsNow() : 0;
        const MomentKey key = MomentKey::Of(node.at, node.stage == Stage::kRefreshed, firstMoves, relaxed_);
        if (const MomentValue* known = memory_.Find(key); known && (known->exact || passed + known->delay >= budget)) {
            result = passed + known->delay;
            exact = known->exact;
            break;
        }
        ChoicesAt(node, firstMoves, choices_[depth_]);
        bool owed = false;
        if (choices_[depth_].size() == 1) {
            chains_[depth_].push_back({key, passed});
            node = Make(node, choices_[depth_].front(), nullptr, owed);
            passed += Paid() - paid;
            continue;
        }
        long best = budget - passed;
        long lowest = std::numeric_limits<long>::max();
        int bestChoice = -1;
        saved_[depth_] = game;
        for (std::size_t c = 0; c < choices_[depth_].size(); ++c) {
            const Node next = Make(node, choices_[depth_][c], nullptr, owed);
            const long cost = Paid() - paid;
            long reached = cost + Certain() - Paid();
            if (reached < best) {
                ++depth_;
                reached = cost + Solve(next, best - cost);
                --depth_;
            }
            game = saved_[depth_];
            lowest = std::min(lowest, reached);
            if (reached < best) {
                best = reached;
                bestChoice = static_cast<int>(c);
            }
        }
        const MomentValue value = bestChoice >= 0 ? MomentValue{static_cast<std::int32_t>(best), true}
                                                  : MomentValue{static_cast<std::int32_t>(lowest), false};
        memory_.Remember(key, value);
        result = passed + value.delay;
        exact = value.exact;
        break;
    }
    // The states passed in place learn what their way led to.
    for (const Link& link : chains_[depth_])
        memory_.Remember(link.key, {static_cast<std::int32_t>(result - link.delayBefore), exact});
    return result;
}

std::optional<std::vector<PlannedCode>> ParSearch::PlanInTheGamesSteps(long value) {
    // A search in the game's own steps, each step tried only while the relaxed search's bound of
    // where it leads keeps within the value; a state that failed to keep to a value is remembered.
    struct Step {
        // The game state, kept only where there is a choice to come back to; a step of one choice
        // is left as soon as its choice is made.
        std::unique_ptr<GameState> state;
        MomentKey key;
        Node node;
        bool owed = false;
        long value = 0;  // the delay still allowed from here
        std::vector<Choice> choices;
        std::size_t next = 0;
        std::size_t planLength = 0;
    };
    std::vector<PlannedCode> plan;
    std::deque<Step> steps;
    MomentMemory failed;  // the greatest value each state failed to keep to
    auto enter = [&](const Node& node, bool owed, long allowed) {
        relaxedNow_ = false;
        const std::uint16_t firstMoves = node.stage == Stage::kOpening ? MovementsNow() : 0;
        const MomentKey key = MomentKey::Of(node.at, node.stage == Stage::kRefreshed, firstMoves, false);
        if (const MomentValue* known = failed.Find(key); known && known->delay >= allowed) return;
        Step step{nullptr, key, node, owed, allowed, {}, 0, plan.size()};
        if (!AtTheEnd(node)) ChoicesAt(node, firstMoves, step.choices);
        if (step.choices.size() > 1) step.state = std::make_unique<GameState>(game);
        steps.push_back(std::move(step));
    };
    enter(StartNode(), false, value);
    while (!steps.empty()) {
        Step& step = steps.back();
        // A step is met first right as it is entered, in its state; only one of several choices
        // comes back to it.
        if (step.state) game = *step.state;
        if (AtTheEnd(step.node)) {
            if (TotalDelayMinutes() - Paid() <= step.value) return plan;
        } else if (step.next < step.choices.size()) {
            const Choice choice = step.choices[step.next++];
            plan.resize(step.planLength);
            bool owed = step.owed;
            const long paid = Paid();
            relaxedNow_ = false;
            const Node next = Make(step.node, choice, &plan, owed);
            const long cost = Paid() - paid;
            const long allowed = step.value - cost;
            if (allowed < 0) continue;
            const GameState reached = game;
            relaxedNow_ = relaxed_;
            const long bound = Solve(next, allowed + 1);
            game = reached;
            if (bound <= allowed) enter(next, owed, allowed);
            continue;
        }
        // Nothing from here keeps to the value.
        relaxedNow_ = false;
        failed.Remember(step.key, {static_cast<std::int32_t>(step.value), false});
        plan.resize(step.planLength);
        steps.pop_back();
    }
    return std::nullopt;
}

Par ParSearch::Run() {
    Par par;
    // The bound to beat: the game's signalman, in thought.
    Begin();
    const long paidBefore = Paid();
    Signalman signalman;
    Moment at = start_.at;
    std::vector<PlannedCode> signalmanPlan;
    while (!(at.lateTrain == 0 && at.clock >= facts_.lastTick)) {
        for (TextView code = signalman.NextCode(); !code.empty(); code = signalman.NextCode()) {
            signalmanPlan.push_back({at, code.Bytes()});
            ServeInThought(code);
        }
        RefreshInThought();
        at = *NextMoment(at, facts_.lastTick);
    }
    par.signalmanMinutes = TotalDelayMinutes();
    par.minutes = par.signalmanMinutes;
    par.plan = signalmanPlan;

    // Below what he reaches, if anything is; the trains gone before the start have paid already.
    Begin();
    const long least = paidBefore + Solve(StartNode(), par.signalmanMinutes - paidBefore);
    par.momentsSeen = moments_;
    // The least found may be a way the game does not have (a short wait it would not make): then
    // the least the game's own steps reach, a minute more at a time, up to the signalman's.
    for (long value = least; value < par.signalmanMinutes; ++value) {
        Begin();
        if (auto plan = PlanInTheGamesSteps(value - paidBefore)) {
            par.minutes = value;
            par.plan = std::move(*plan);
            break;
        }
    }
    relaxedNow_ = relaxed_;
    return par;
}

// The least ticks from a train's arrival time to the tick whose lateness it leaves with: it may
// come up to its signal two ticks early and leave at once, late as at the tick before.
constexpr int kTicksToLeave = -3;
std::optional<int> TicksToLeave(SearchManner manner) {
    return manner.trainsYetToCome ? std::optional<int>(kTicksToLeave) : std::nullopt;
}

}  // namespace

ParStart StartOfTheShift(const ShiftFacts& facts) {
    const GameState before = game;
    StartShiftInThought(facts);
    ParStart start{game, Moment{}, false};
    game = before;
    return start;
}

ParStart ThisMoment(const ShiftFacts& facts) { return MomentOf(facts, game, Moment{game.clock, trainWaitedFor}); }

ParStart MomentOf(const ShiftFacts& facts, const GameState& state, Moment at) {
    const GameState before = game;
    game = state;
    for (int i = 1; i <= kTrainCount; ++i) {
        if (!game.trains[i].arrived) game.trains[i].arrivalTime = facts.arrivalTimes[i];
    }
    RefreshInThought();
    ParStart start{game, at, true};
    game = before;
    return start;
}

Par FindPar(const ShiftFacts& facts, SearchManner manner) { return FindParFrom(facts, StartOfTheShift(facts), manner); }

Par FindParFrom(const ShiftFacts& facts, const ParStart& start, SearchManner manner) {
    const GameState before = game;
    // The relaxed search first: when its plan reaches its bound in the game's own rules, the
    // bound is the par. Else the search that tells every lateness apart.
    Par par = ParSearch(facts, start, manner.relaxedFirst, manner.everyRoute, TicksToLeave(manner)).Run();
    par.outcome = PlayPlanInThought(facts, start, par.plan);
    if (par.outcome.minutes != par.minutes) {
        const std::size_t relaxedMoments = par.momentsSeen;
        par = ParSearch(facts, start, false, manner.everyRoute, TicksToLeave(manner)).Run();
        par.outcome = PlayPlanInThought(facts, start, par.plan);
        par.momentsSeen += relaxedMoments;
        par.searchedExactly = true;
    }
    game = before;
    return par;
}

std::vector<TrainAgainstPar> TrainsAgainstPar(const Par& par, const OneBased<Word, 1, kTrainCount>& departureLateness) {
    std::vector<TrainAgainstPar> trains;
    for (int i = 1; i <= kTrainCount; ++i) {
        const long minutes = CountedMinutes(departureLateness[i]);
        if (minutes == 0) continue;
        trains.push_back(
            {static_cast<Byte>(i), minutes, CountedMinutes(par.outcome.lateness[i]), par.outcome.sentAt[i]});
    }
    return trains;
}

std::optional<TrainAgainstPar> CostliestTrain(const std::vector<TrainAgainstPar>& trains) {
    std::optional<TrainAgainstPar> costliest;
    for (const TrainAgainstPar& t : trains) {
        if (t.Lost() > 0 && (!costliest || t.Lost() > costliest->Lost())) costliest = t;
    }
    return costliest;
}

ShiftOutcome PlayPlanInThought(const ShiftFacts& facts, const std::vector<PlannedCode>& plan,
                               const std::function<void(Moment)>& watch) {
    return PlayPlanInThought(facts, StartOfTheShift(facts), plan, watch);
}

ShiftOutcome PlayPlanInThought(const ShiftFacts& facts, const ParStart& start, const std::vector<PlannedCode>& plan,
                               const std::function<void(Moment)>& watch) {
    const GameState before = game;
    game = start.state;
    ShiftOutcome outcome;
    std::size_t next = 0;
    Moment at = start.at;
    auto noteDepartures = [&outcome] {
        for (int i = 1; i <= kTrainCount; ++i) {
            if (game.trains[i].departed && outcome.sentAt[i] == 0) outcome.sentAt[i] = game.clock;
        }
    };
    for (;;) {
        noteDepartures();
        if (watch) watch(at);
        if (at.lateTrain == 0 && at.clock >= facts.lastTick) break;
        // A code whose moment never came is dropped, as it would be in the game.
        while (next < plan.size() && plan[next].at.Order() < at.Order()) ++next;
        for (; next < plan.size() && plan[next].at == at; ++next) {
            String code;
            for (char c : plan[next].code) code += static_cast<Byte>(c);
            ServeInThought(code);
        }
        noteDepartures();
        RefreshInThought();
        at = *NextMoment(at, facts.lastTick);
    }
    outcome.minutes = TotalDelayMinutes();
    for (int i = 1; i <= kTrainCount; ++i) outcome.lateness[i] = game.trains[i].departureLateness;
    game = before;
    return outcome;
}

}  // namespace semator
