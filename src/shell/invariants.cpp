/*
 * Compares the game with the rules it must keep and stops the program at the first one found
 * broken. TakeBaseline copies the clock and the lateness before a key or a pass; afterwards
 * CheckInvariants hands that copy to BrokenInvariant, which gathers the answers of the single
 * checks. Each check returns a sentence naming what is wrong, or an empty string when its rule
 * holds. The checks only read the game, the console and the machine.
 */
#include "shell/invariants.h"

#include <cstdio>
#include <cstdlib>

#include "console/video.h"
#include "pc/machine.h"

namespace semator {

namespace {

// Segments that are legs of one switch, or cross one another: never both set.
struct ConflictPair {
    int a;
    int b;
};

// The numbers are indexes into game.segments. One segment may stand in several pairs, as 9 does
// with 7 and with 14.
constexpr ConflictPair kConflicts[] = {{2, 6}, {3, 5}, {7, 9}, {9, 14}, {10, 11}};

// The holding line leaves 27 columns after its label; the approach line 40.
constexpr std::size_t kHoldingTextWidth = 27;
constexpr std::size_t kApproachTextWidth = 40;

std::string Train(int i) { return "train " + std::to_string(i); }
std::string Place(int p) { return "place " + std::to_string(p); }

std::string BrokenSegments() {
    for (const ConflictPair& pair : kConflicts) {
        if (game.segments[pair.a] && game.segments[pair.b]) {
            return "segments " + std::to_string(pair.a) + " and " + std::to_string(pair.b) + " are set together";
        }
    }
    return {};
}

// Occupants are kept in step with the trains' locations by every refresh and every movement,
// so whenever the game waits each place holds exactly the train standing there.
std::string BrokenOccupants() {
    // The train found at each place, 0 for none; trains count from 1, so 0 cannot be mistaken for
    // one.
    OneBased<int, 1, 6> standing{};
    for (int i = 1; i <= kTrainCount; ++i) {
        const int place = HoldingPlaceOf(game.trains[i].location);
        // At 0 the train stands at none of the six places and has no occupant to be compared with.
        if (place == 0) continue;
        if (standing[place] != 0) {
            return Train(standing[place]) + " and " + Train(i) + " both stand at " + Place(place);
        }
        standing[place] = i;
    }
    for (int p = 1; p <= 6; ++p) {
        const Byte occupant = game.holdingPlaces[p].occupant;
        // Tested before the comparison below, so that a number beyond the last train is reported
        // as such and not as a mismatch.
        if (occupant > kTrainCount) return Place(p) + " has occupant " + std::to_string(occupant) + ", no such train";
        if (occupant != standing[p]) {
            return Place(p) + " has occupant " + std::to_string(occupant) + " but " +
                   (standing[p] == 0 ? std::string("no train") : Train(standing[p])) + " stands there";
        }
    }
    return {};
}

std::string BrokenTexts() {
    for (int p = 1; p <= 6; ++p) {
        if (game.holdingPlaces[p].holdingText.size() > kHoldingTextWidth) {
            return "the holding text of " + Place(p) + " is longer than " + std::to_string(kHoldingTextWidth);
        }
    }
    for (int a = 1; a <= 3; ++a) {
        if (game.approachTexts[a].size() > kApproachTextWidth) {
            return "approach text " + std::to_string(a) + " is longer than " + std::to_string(kApproachTextWidth);
        }
    }
    return {};
}

std::string BrokenClock(const InvariantBaseline& before, Checkpoint at) {
    // From 120, a pass must arrive at 121 and a key must leave 120.
    const Tick expected = at == Checkpoint::kAfterPass ? static_cast<Tick>(before.clock + 1) : before.clock;
    if (game.clock != expected) {
        return "the clock went from " + std::to_string(before.clock) + " to " + std::to_string(game.clock) +
               (at == Checkpoint::kAfterPass ? " in one pass" : " during a key");
    }
    if (game.speedLevel < kFastestSpeed || game.speedLevel > kSlowestSpeed) {
        return "speed level " + std::to_string(game.speedLevel) + " is outside 1..10";
    }
    return {};
}

std::string BrokenLateness(const InvariantBaseline& before, Checkpoint at) {
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        // Lateness may stay or grow, whether a key or a pass came between; going from 4 to 3
        // breaks the rule.
        if (t.arrivalLateness < before.arrivalLateness[i]) return "the arrival lateness of " + Train(i) + " went down";
        if (t.departureLateness < before.departureLateness[i]) {
            return "the departure lateness of " + Train(i) + " went down";
        }
        // The exact figures are renewed by a pass, so after a key only the fall above is looked
        // for.
        if (at != Checkpoint::kAfterPass) continue;
        // Every pass renews the lateness of each train still to arrive or to leave.
        if (!t.arrived && game.clock > t.arrivalTime && t.arrivalLateness != game.clock - t.arrivalTime) {
            return "the arrival lateness of " + Train(i) + " is not the ticks since its arrival time";
        }
        // With a departure time of 200 and the clock at 203 the lateness must be 3. At 200 itself,
        // or once the train has departed, the figure is not compared with the clock.
        if (!t.departed && game.clock > t.departureTime && t.departureLateness != game.clock - t.departureTime) {
            return "the departure lateness of " + Train(i) + " is not the ticks since its departure time";
        }
    }
    return {};
}

std::string BrokenScreen() {
    if (console.screenCopy) return "a screen copy is still held";
    return {};
}

std::string BrokenVideoMemory() {
    if (const auto dropped = pc::machine().video.droppedStores; dropped != 0) {
        return std::to_string(dropped) + " stores fell outside the video memory";
    }
    return {};
}

}  // namespace

InvariantBaseline TakeBaseline() {
    InvariantBaseline b;
    b.clock = game.clock;
    for (int i = 1; i <= kTrainCount; ++i) {
        b.arrivalLateness[i] = game.trains[i].arrivalLateness;
        b.departureLateness[i] = game.trains[i].departureLateness;
    }
    return b;
}

std::string BrokenStationRule() {
    // The list is built first, so all four checks run even when the first finds a break; their
    // order decides only which break is reported.
    for (std::string broken : {BrokenSegments(), BrokenOccupants(), BrokenTexts(), BrokenVideoMemory()}) {
        if (!broken.empty()) return broken;
    }
    return {};
}

std::string BrokenInvariant(const InvariantBaseline& before, Checkpoint at) {
    for (std::string broken :
         {BrokenStationRule(), BrokenClock(before, at), BrokenLateness(before, at), BrokenScreen()}) {
        if (!broken.empty()) return broken;
    }
    return {};
}

// The baseline must belong to the same key or pass as the checkpoint: one taken a pass too early
// would make a sound clock look broken.
void CheckInvariants(const InvariantBaseline& before, Checkpoint at) {
    const std::string broken = BrokenInvariant(before, at);
    if (broken.empty()) return;
    std::fprintf(stderr, "semator: invariant broken: %s\n", broken.c_str());
    // Aborting throws nothing, so the handlers in PlayShift cannot turn the break into an ordinary
    // result.
    std::abort();
}

}  // namespace semator
