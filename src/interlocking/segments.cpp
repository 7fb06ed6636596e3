/*
 * Changes the track segments in game.segments under the conflict rules of the switches, and
 * compares them with what a movement needs. A code is looked for in three tables in turn: a plain
 * segment flips at once, a leg flips unless a conflicting leg is set, and a switch becomes two leg
 * changes. For routes, a movement is looked up as a bit set, which is then tested against the
 * segments. Passing the answer of NextToggleTowards to ToggleSegment until there is none sets a
 * route.
 */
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
    // The table must stay symmetric: a leg that lists another is listed by it. Then conflicting
    // legs are not set together while changes go through ToggleSegment, and a set leg can be
    // cleared, as nothing blocks it.
    std::array<SegmentCode, 2> conflicts;
    // Entries of conflicts from this index on are filler and must not be read.
    int conflictCount;
};

// clang-format off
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
// clang-format on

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

// clang-format off
constexpr SwitchThrow kSwitchThrows[] = {
    {kSwitchL4, kSegP1_L4, kSegL3_L4},
    {kSwitchL2, kSegL2_L3, kSegL1_L2},
    {kSwitchL1, kSegL1_L2, kSegP3_L1},
    {kSwitchR2, kSegR2_R1, kSegR2_P2},
    {kSwitchR3, kSegR3_P3, kSegR3_R2},
};
// clang-format on

// The segments one route needs, as a bit per segment code.
using SegmentSet = std::uint32_t;

template <typename... Codes>
constexpr SegmentSet Segments(Codes... codes) {
    // Codes 1 and 3 give 2 | 8 = 10. A code must be below 32 to have a bit in the set.
    return ((SegmentSet{1} << codes) | ...);
}

// Both movements of a pair run over the same route.
struct Route {
    MovementCode forward;
    MovementCode reverse;
    // No route may need two conflicting legs, or it could never be fully set.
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

const Route* RouteOf(MovementCode movement) {
    for (const Route& route : kRoutes) {
        if (movement == route.forward || movement == route.reverse) return &route;
    }
    return nullptr;
}

}  // namespace

std::optional<SegmentCode> BlockingSegment(SegmentCode segment) {
    for (const SwitchLeg& leg : kSwitchLegs) {
        if (segment != leg.leg) continue;
        for (int i = 0; i < leg.conflictCount; ++i) {
            const SegmentCode conflict = leg.conflicts[static_cast<std::size_t>(i)];
            // The first conflict set, in table order, is enough: kSegL1_L2 may have both of its
            // own set, and the second shows once the first is cleared.
            if (game.segments[conflict]) return conflict;
        }
    }
    return std::nullopt;
}

void ToggleSegment(SegmentCode code) {
    for (SegmentCode plain : kPlainSegments) {
        if (code == plain) {
            Invert(code);
            return;
        }
    }
    for (const SwitchLeg& leg : kSwitchLegs) {
        if (code != leg.leg) continue;
        if (!BlockingSegment(code)) Invert(code);
        return;
    }
    for (const SwitchThrow& sw : kSwitchThrows) {
        if (code != sw.code) continue;
        // The set leg goes first because it blocks the other. With kSegL2_L3 and kSegP3_L1 set,
        // throwing kSwitchL2 clears kSegL2_L3 but cannot set kSegL1_L2, so both legs end unset;
        // the next throw sets kSegL2_L3 again.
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

std::optional<SegmentCode> SwitchOfLeg(SegmentCode segment) {
    std::optional<SegmentCode> found;
    int switches = 0;
    for (const SwitchThrow& sw : kSwitchThrows) {
        if (segment == sw.legA || segment == sw.legB) {
            found = sw.code;
            ++switches;
        }
    }
    // kSegL1_L2 is a leg of both kSwitchL1 and kSwitchL2, so it counts 2 and gives none, as a
    // plain segment does with 0.
    if (switches != 1) return std::nullopt;
    return found;
}

std::optional<SegmentCode> SwitchOfLegs(SegmentCode a, SegmentCode b) {
    for (const SwitchThrow& sw : kSwitchThrows) {
        if ((a == sw.legA && b == sw.legB) || (a == sw.legB && b == sw.legA)) return sw.code;
    }
    return std::nullopt;
}

bool MovementPossible(MovementCode movement) {
    const Route* route = RouteOf(movement);
    if (route == nullptr) return false;
    for (int code = game.segments.first; code <= game.segments.last; ++code) {
        // Only missing segments count; others may be set as well.
        if ((route->needed >> code & 1) != 0 && !game.segments[code]) return false;
    }
    return true;
}

bool RouteNeeds(MovementCode movement, SegmentCode segment) {
    const Route* route = RouteOf(movement);
    // The bound comes before the shift, since shifting 32 bits by 32 or more is undefined.
    return route != nullptr && segment < 32 && (route->needed >> segment & 1) != 0;
}

std::optional<SegmentCode> NextToggleTowards(MovementCode movement) {
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const auto segment = static_cast<SegmentCode>(s);
        if (!RouteNeeds(movement, segment) || game.segments[s]) continue;
        // For kZRP2 with only kSegR3_R2 missing and kSegR3_P3 set, this gives kSegR3_P3; once that
        // is cleared, the next call gives kSegR3_R2.
        if (const std::optional<SegmentCode> blocking = BlockingSegment(segment)) return blocking;
        return segment;
    }
    return std::nullopt;
}

void SetStartUpRoutes() {
    for (SegmentCode code :
         {kSegTrackP1, kSegTrackP2, kSegTrackP3, kSegZR_R3, kSegL4_CC, kSegL1_RL, kSegR1_P1, kSegP2_L2}) {
        // This flips rather than sets, so the segments must be unset beforehand; a second call
        // would unset them. All eight are plain, so their order does not matter.
        ToggleSegment(code);
    }
}

}  // namespace semator
