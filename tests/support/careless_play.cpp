/*
 * Walks a shift from moment to moment, mixing the signalman's codes with random ones. At each
 * moment the codes come first, then the refresh, then the step to the next moment. Chance comes
 * from one seeded generator, so adding or reordering a draw changes the shift a seed gives.
 */
#include "support/careless_play.h"

#include <random>
#include <string>
#include <vector>

#include "interlocking/operation_codes.h"
#include "signalman/signalman.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"

namespace semator::testing {

namespace {

std::vector<String> AllCodes() {
    std::vector<String> codes = {"R1"_cp, "L4"_cp, "L2"_cp, "L1"_cp, "R2"_cp, "R3"_cp,
                                 "P1"_cp, "P2"_cp, "P3"_cp, "ZR"_cp, "CC"_cp, "RL"_cp};
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const TextView text = SegmentCodeText(static_cast<SegmentCode>(s));
        if (!text.empty()) codes.emplace_back(text);
    }
    for (Byte m = 1; m <= 14; ++m) codes.emplace_back(MovementCodeText(static_cast<MovementCode>(m)));
    return codes;
}

}  // namespace

Moment PlayCarelesslyInThought(const ShiftFacts& facts, unsigned seed, Tick until, std::vector<PlannedCode>* typed) {
    static const std::vector<String> codes = AllCodes();
    std::mt19937 random(seed);
    // Numbers of the generator itself, which the standard fixes.
    auto below = [&random](unsigned n) { return static_cast<unsigned>((std::uint64_t{random()} * n) >> 32); };
    const bool stopAtAShortWait = below(2) == 0;
    StartShiftInThought(facts);
    Signalman signalman;
    Moment at;
    for (;;) {
        // With stopAtAShortWait the walk goes on past the tick until a train is being waited for,
        // but gives up once it is more than 60 ticks beyond.
        const bool there = at.clock >= until && (at.lateTrain != 0 || !stopAtAShortWait || at.clock > until + 60);
        if (there || (at.lateTrain == 0 && at.clock >= facts.lastTick)) break;
        auto type = [&](TextView code) {
            if (typed != nullptr) typed->push_back({at, code.Bytes()});
            ServeInThought(code);
        };
        const unsigned choice = below(10);
        // Five choices in ten type the signalman's codes until he has none, two type one random
        // code and three type nothing.
        if (choice < 5) {
            for (TextView code = signalman.NextCode(); !code.empty(); code = signalman.NextCode()) type(code);
        } else if (choice < 7) {
            type(codes[below(static_cast<unsigned>(codes.size()))]);
        }
        RefreshInThought();
        at = *NextMoment(at, facts.lastTick);
    }
    // The loop stops before typing at the final moment, so that moment still needs its refresh.
    RefreshInThought();
    trainWaitedFor = at.lateTrain;
    return at;
}

}  // namespace semator::testing
