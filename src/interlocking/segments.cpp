#include "interlocking/segments.h"

#include <array>
#include <cstdint>

#include "interlocking/movements.h"
#include "state/game_state.h"

namespace semator {

namespace {

// A leg of a switch and the segments that must be unset before it may change. A crossover leg
// belongs to two switches and so has two conflicts.
struct SwitchLeg {
    SegmentCode leg;
    std::array<SegmentCode, 2> conflicts;
    int conflictCount;
};

constexpr SwitchLeg kSwitchLegs[] = {
    {kSegR3_R2, {kSegR3_P3}, 1},
    {kSegR2_R1, {kSegR2_P2}, 1},
    {kSegR2_P2, {kSegR2_R1}, 1},
    {kSegR3_P3, {kSegR3_R2}, 1},
    {kSegP3_L1, {kSegL1_L2}, 1},
    {kSegL1_L2, {kSegP3_L1, kSegL2_L3}, 2},
    {kSegL3_L4, {kSegP1_L4}, 1},
    {kSegP1_L4, {kSegL3_L4}, 1},
    {kSegL2_L3, {kSegL1_L2}, 1},
};

// Segments without a switch: they change freely.
constexpr SegmentCode kPlainSegments[] = {
    kSegZR_R3, kSegR1_P1, kSegL1_RL, kSegL4_CC, kSegP2_L2, kSegTrackP1, kSegTrackP2, kSegTrackP3,
};

// A switch throw changes leg A first when it is set, else leg B first.
struct SwitchThrow {
    SegmentCode code;
    SegmentCode legA;
    SegmentCode legB;
};

constexpr SwitchThrow kSwitchThrows[] = {
    {kSwitchL4, kSegP1_L4, kSegL3_L4},
    {kSwitchL2, kSegL2_L3, kSegL1_L2},
    {kSwitchL1, kSegL1_L2, kSegP3_L1},
    {kSwitchR2, kSegR2_R1, kSegR2_P2},
    {kSwitchR3, kSegR3_P3, kSegR3_R2},
};

// The segments one route needs, as a bit per segment code.
using SegmentSet = std::uint32_t;

template <typename... Codes>
constexpr SegmentSet Segments(Codes... codes) {
    return ((SegmentSet{1} << codes) | ...);
}

// Both movements of a pair run over the same route.
struct Route {
    MovementCode forward;
    MovementCode reverse;
    SegmentSet needed;
};

constexpr Route kRoutes[] = {
    {kZRP3, kP3ZR, Segments(kSegZR_R3, kSegR3_P3, kSegTrackP3)},
    {kZRP2, kP2ZR, Segments(kSegZR_R3, kSegR3_R2, kSegR2_P2, kSegTrackP2)},
    {kZRP1, kP1ZR, Segments(kSegZR_R3, kSegR3_R2, kSegR2_R1, kSegR1_P1, kSegTrackP1)},
    {kP1CC, kCCP1, Segments(kSegTrackP1, kSegP1_L4, kSegL4_CC)},
    {kP2CC, kCCP2, Segments(kSegTrackP2, kSegP2_L2, kSegL2_L3, kSegL3_L4, kSegL4_CC)},
    {kP2RL, kRLP2, Segments(kSegTrackP2, kSegP2_L2, kSegL1_L2, kSegL1_RL)},
    {kP3RL, kRLP3, Segments(kSegTrackP3, kSegP3_L1, kSegL1_RL)},
};

void Invert(SegmentCode code) { game.segments[code] = !game.segments[code]; }

}  // namespace

void ToggleSegment(SegmentCode code) {
    for (SegmentCode plain : kPlainSegments) {
        if (code == plain) {
            Invert(code);
            return;
        }
    }
    for (const SwitchLeg& leg : kSwitchLegs) {
        if (code != leg.leg) continue;
        for (int i = 0; i < leg.conflictCount; ++i) {
            if (game.segments[leg.conflicts[static_cast<std::size_t>(i)]]) return;
        }
        Invert(code);
        return;
    }
    for (const SwitchThrow& sw : kSwitchThrows) {
        if (code != sw.code) continue;
        if (game.segments[sw.legA]) {
            ToggleSegment(sw.legA);
            ToggleSegment(sw.legB);
        } else {
            ToggleSegment(sw.legB);
            ToggleSegment(sw.legA);
        }
        return;
    }
}

bool MovementPossible(MovementCode movement) {
    for (const Route& route : kRoutes) {
        if (movement != route.forward && movement != route.reverse) continue;
        for (int code = game.segments.first; code <= game.segments.last; ++code) {
            if ((route.needed >> code & 1) != 0 && !game.segments[code]) return false;
        }
        return true;
    }
    return false;
}

}  // namespace semator
