/*
 * Plays the signalman by typing codes whenever the host is idle. Act first deals with the end of
 * the shift and notes departed trains, then plans at most one order from the current station: a
 * departure if one is possible, otherwise an arrival. Command puts the route's segment codes
 * before the movement code in one key string, which Act types into the host. The planned segments
 * are a working copy, so planning itself never changes the game.
 */
#include "support/signalman.h"

#include <array>
#include <cstring>
#include <iterator>
#include <random>

#include "console/language.h"
#include "interlocking/movements.h"
#include "support/station_names.h"

namespace semator::testing {

namespace {

// The segments of each movement's route, by movement code; 0 ends a list.
const std::array<int, 5> kRoutes[15] = {
    {},
    {1, 6, 18},
    {1, 6, 18},
    {1, 2, 5, 17},
    {1, 2, 5, 17},
    {1, 2, 3, 4, 16},
    {1, 2, 3, 4, 16},
    {16, 11, 12},
    {16, 11, 12},
    {17, 13, 14, 10, 12},
    {17, 13, 14, 10, 12},
    {17, 13, 9, 8},
    {17, 13, 9, 8},
    {18, 7, 8},
    {18, 7, 8},
};

// The segments SetRoute must release before it sets s. Each pair is listed from both sides, so the
// result does not depend on which of the two is already set.
std::vector<int> ConflictsOf(int s) {
    switch (s) {
        case 2: return {6};
        case 6: return {2};
        case 3: return {5};
        case 5: return {3};
        case 7: return {9};
        case 9: return {7, 14};
        case 14: return {9};
        case 10: return {11};
        case 11: return {10};
        default: return {};
    }
}

Byte Occupant(int place) { return game.holdingPlaces[place].occupant; }

}  // namespace

void Signalman::WorkOn(ScriptedHost& host) {
    // The callback holds this, so the signalman must outlive its use by the host.
    host.whenIdle = [this](ScriptedHost& h) { Act(h); };
}

void Signalman::SetRoute(int movement, std::string& keys) {
    // Segments already set are skipped, because typing a code again would release them. With 1 and
    // 2 set, movement 1 types the code of 2 to release it, then those of 6 and 18.
    for (int s : kRoutes[movement]) {
        if (s == 0 || planned_[s]) continue;
        for (int c : ConflictsOf(s)) {
            if (planned_[c]) {
                keys += std::string(" ") + SegmentName(c) + "\r";
                planned_[c] = false;
            }
        }
        keys += std::string(" ") + SegmentName(s) + "\r";
        planned_[s] = true;
    }
}

void Signalman::Command(int movement, std::string& keys) {
    SetRoute(movement, keys);
    keys += std::string(" ") + MovementName(movement) + "\r";
    // Noted when the order is planned, which is before the game has read its keys.
    orders.push_back({game.clock, MovementName(movement)});
    ++ordersThisTick_;
}

bool Signalman::PlanDeparture(std::string& keys) {
    static constexpr int kTracks[] = {kPlaceP1, kPlaceP2, kPlaceP3};
    for (int place : kTracks) {
        const Byte i = Occupant(place);
        if (i == kNoTrain) continue;
        const TrainRecord& t = game.trains[i];
        // Strictly later: a train with departure time 600 is first sent at 601.
        if (game.clock <= t.departureTime) continue;
        int movement = 0;
        int approach = 0;
        if (t.exitCode == kExitZR && place == kPlaceP2) movement = kP2ZR, approach = kPlaceZR;
        if (t.exitCode == kExitCC && place == kPlaceP1) movement = kP1CC, approach = kPlaceCC;
        if (t.exitCode == kExitCC && place == kPlaceP2) movement = kP2CC, approach = kPlaceCC;
        if (t.exitCode == kExitRL && place == kPlaceP2) movement = kP2RL, approach = kPlaceRL;
        if (t.exitCode == kExitRL && place == kPlaceP3) movement = kP3RL, approach = kPlaceRL;
        // No movement leads from this track to the train's exit, or the place there is taken; a
        // train on a later track may still go.
        if (movement == 0 || Occupant(approach) != kNoTrain) continue;
        Command(movement, keys);
        return true;
    }
    return false;
}

// Tries the approaches in the order ZR, CC, RL and picks a track from which PlanDeparture can
// later reach the train's exit. A train whose track is taken does not block the approaches after
// it.
bool Signalman::PlanArrival(std::string& keys) {
    auto free = [](int place) { return Occupant(place) == kNoTrain; };
    if (Byte i = Occupant(kPlaceZR); i != kNoTrain) {
        const Byte exit = game.trains[i].exitCode;
        // A train for CC waits here while P1 is taken, even if P2 is free.
        if (exit == kExitCC && free(kPlaceP1)) return Command(kZRP1, keys), true;
        if (exit == kExitRL && free(kPlaceP3)) return Command(kZRP3, keys), true;
        if (exit == kExitRL && free(kPlaceP2)) return Command(kZRP2, keys), true;
    }
    if (Occupant(kPlaceCC) != kNoTrain && free(kPlaceP2)) return Command(kCCP2, keys), true;
    if (Byte i = Occupant(kPlaceRL); i != kNoTrain) {
        if (game.trains[i].exitCode == kExitRL && free(kPlaceP3)) return Command(kRLP3, keys), true;
        if (free(kPlaceP2)) return Command(kRLP2, keys), true;
    }
    return false;
}

void Signalman::Act(ScriptedHost& host) {
    if (game.clock > game.shiftEnd) {
        // Keys typed before the prompt shows are dropped: answer it once it is there.
        // Its first words only: the Polish letters after them are shown in the chosen code page.
        if (!ended_ && host.Row(25).rfind(GameText(TextId::ShiftOver).First(12).Bytes(), 0) == 0) {
            host.Type(atShiftEnd);
            // The prompt may stay up for several looks; the answer is typed only once.
            ended_ = true;
        }
        return;
    }
    // A train leaves only by a change to its record: look for the trains gone only then.
    if (std::memcmp(trainsSeen_.data(), &game.trains, trainsSeen_.size()) != 0) {
        std::memcpy(trainsSeen_.data(), &game.trains, trainsSeen_.size());
        for (int i = 1; i <= kTrainCount; ++i) {
            // Zero stands for not yet seen, so the first sighting is kept.
            if (game.trains[i].departed && departedAt[i] == 0) departedAt[i] = game.clock;
        }
    }
    // Until the waiting keys are read, the station does not show their effect, and planning now
    // would order the same thing twice.
    if (host.KeysLeft() > 0) return;
    if (game.clock != lastClock_) {
        lastClock_ = game.clock;
        ordersThisTick_ = 0;
    }
    // A few orders a tick at most, so that a refused order is not repeated without end.
    if (ordersThisTick_ >= 4) return;
    // The game polls for keys many times a tick: plan again only when the station has changed.
    const View now = Look();
    if (idleAt_ == now) return;
    // Starts from the real segments each time, so a route that was refused or only partly set is
    // planned afresh.
    planned_ = game.segments;
    std::string keys;
    if (PlanDeparture(keys) || PlanArrival(keys)) {
        host.Type(keys);
        // A refused order can leave the view unchanged; forgetting the idle view lets him try
        // again, up to the limit per tick.
        idleAt_.reset();
    } else {
        // Nothing could be done in this view. The clock is part of it, so a train that becomes due
        // is still noticed at the next tick.
        idleAt_ = now;
    }
}

Signalman::View Signalman::Look() {
    View view;
    view.clock = game.clock;
    for (int place = 1; place <= 6; ++place) view.occupants[static_cast<std::size_t>(place - 1)] = Occupant(place);
    return view;
}

void AddStrayKeys(ScriptedHost& host, unsigned seed, unsigned oneIn) {
    // Takes over the callback present now and passes on to it, so this must come after WorkOn,
    // which would replace it.
    host.whenIdle = [typed = host.whenIdle, oneIn, rng = std::mt19937(seed)](ScriptedHost& h) mutable {
        // Stray keys are added only when no key is left, so they do not land inside a code. oneIn
        // must not be zero.
        if (h.KeysLeft() == 0 && rng() % oneIn == 0) {
            const char* const strays[] = {"dx", "?x", "+", "-", "qn", " L4\x1b", "H"};
            h.TypeAfter(rng() % 300, strays[rng() % std::size(strays)]);
            return;
        }
        if (typed) typed(h);
    };
}

}  // namespace semator::testing
