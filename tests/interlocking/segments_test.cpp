/*
 * Checks how toggle codes change the track segments and which movements the set segments allow.
 * SetOnly puts the shared game state into a known position, ToggleSegment applies one code, and
 * SetSegments or MovementPossible reads the result. Tables cover the single steps, and a long
 * pseudo-random run checks that no order of codes breaks the rules between conflicting legs.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "interlocking/movements.h"
#include "interlocking/segments.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

using Segments = Fresh;

// None of these is a switch leg, so their order doesn't matter. Each one inverts, so applying the
// list a second time would clear the segments again.
constexpr Byte kStartUpToggles[] = {16, 17, 18, 1, 12, 8, 4, 13};

// The unnamed namespace keeps this type apart from a ToggleCase in another test.
struct ToggleCase {
    std::string what;
    std::vector<int> before;
    Byte code;
    std::vector<int> after;
};

// A throw clears the leg that is set and sets the other one, unless a neighbour blocks it. Leg 9
// joins L1 and L2 and conflicts with 7 and 14. So L2 thrown from 14 sets 9 when 7 is unset, but
// with 7 set it just clears 14 and leaves {7}.
TEST_F(Segments, SwitchThrowChangesItsLegs) {
    const std::vector<ToggleCase> cases = {
        {"R2 from A", {3}, 28, {5}},
        {"R2 from B", {5}, 28, {3}},
        {"R2 from neither", {}, 28, {5}},
        {"R3 from A", {6}, 29, {2}},
        {"R3 from B", {2}, 29, {6}},
        {"R3 from neither", {}, 29, {2}},
        {"L4 from A", {11}, 25, {10}},
        {"L4 from B", {10}, 25, {11}},
        {"L4 from neither", {}, 25, {10}},
        {"L2 from 14, 7 unset", {14}, 26, {9}},
        {"L2 from 14 with 7 set", {7, 14}, 26, {7}},
        {"L2 from 9", {9}, 26, {14}},
        {"L2 from neither, 7 unset", {}, 26, {9}},
        {"L2 from neither, 7 set", {7}, 26, {7, 14}},
        {"L1 from 9", {9}, 27, {7}},
        {"L1 from 7, 14 unset", {7}, 27, {9}},
        {"L1 from 7 with 14 set", {7, 14}, 27, {14}},
        {"L1 from neither", {}, 27, {7}},
        {"L1 from neither, 14 set", {14}, 27, {7, 14}},
        {"R3 leaves the other segments alone",
         {1, 4, 5, 8, 12, 13, 16, 17, 18},
         29,
         {1, 2, 4, 5, 8, 12, 13, 16, 17, 18}},
    };
    for (const ToggleCase& c : cases) {
        SetOnly(c.before);
        ToggleSegment(static_cast<SegmentCode>(c.code));
        EXPECT_EQ(SetSegments(), c.after) << c.what;
    }
}

// A blocked toggle is dropped silently and leaves the blocking leg alone; unsetting a leg is
// possible while it is set. Legs 7 and 14 belong to different switches and block 9 but not each
// other.
TEST_F(Segments, LegChangesOnlyWhileItsConflictsAreUnset) {
    const std::vector<ToggleCase> cases = {
        {"2 blocked by 6", {6}, 2, {6}},
        {"6 blocked by 2", {2}, 6, {2}},
        {"2 unsets itself", {2}, 2, {}},
        {"2 sets when free", {1}, 2, {1, 2}},
        {"3 blocked by 5", {5}, 3, {5}},
        {"5 blocked by 3", {3}, 5, {3}},
        {"5 sets when free", {}, 5, {5}},
        {"7 blocked by 9", {9}, 7, {9}},
        {"14 blocked by 9", {9}, 14, {9}},
        {"9 blocked by 7", {7}, 9, {7}},
        {"9 blocked by 14", {14}, 9, {14}},
        {"9 blocked by 7 and 14", {7, 14}, 9, {7, 14}},
        {"7 and 14 may be set together", {7}, 14, {7, 14}},
        {"9 unsets itself", {9}, 9, {}},
        {"10 blocked by 11", {11}, 10, {11}},
        {"11 blocked by 10", {10}, 11, {10}},
        {"11 unsets itself", {11}, 11, {}},
    };
    for (const ToggleCase& c : cases) {
        SetOnly(c.before);
        ToggleSegment(static_cast<SegmentCode>(c.code));
        EXPECT_EQ(SetSegments(), c.after) << c.what;
    }
}

TEST_F(Segments, SegmentWithoutSwitchAlwaysInverts) {
    const std::vector<int> busy = {2, 3, 7, 10, 14};
    for (Byte code : {1, 4, 8, 12, 13, 16, 17, 18}) {
        SetOnly(busy);
        ToggleSegment(static_cast<SegmentCode>(code));
        std::vector<int> expected = busy;
        // Appended at the end, so the list must be sorted to match the ascending order of
        // SetSegments. For code 4 it becomes 2, 3, 4, 7, 10, 14.
        expected.push_back(code);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SetSegments(), expected) << int{code};
        ToggleSegment(static_cast<SegmentCode>(code));
        EXPECT_EQ(SetSegments(), busy) << int{code};
    }
}

// The list leaves out 1 to 14, 16 to 18 and the switches 25 to 29, the codes that do something.
TEST_F(Segments, OtherCodesAreIgnored) {
    std::vector<int> ignored = {0, 15, 19, 20, 21, 22, 23, 24};
    for (int code = 30; code <= 255; ++code) ignored.push_back(code);
    const std::vector<int> state = {1, 2, 5, 7, 10, 16};
    for (int code : ignored) {
        SetOnly(state);
        ToggleSegment(static_cast<SegmentCode>(code));
        EXPECT_EQ(SetSegments(), state) << code;
    }
}

// Start-up leaves both legs of R3 unset, so the first throw sets 2, the second changes to 6 and
// the third goes back to 2.
TEST_F(Segments, RepeatedThrowsAlternateFromStartUp) {
    for (Byte code : kStartUpToggles) ToggleSegment(static_cast<SegmentCode>(code));
    ToggleSegment(kSwitchR3);
    EXPECT_TRUE(game.segments[kSegR3_R2]);
    ToggleSegment(kSwitchR3);
    EXPECT_TRUE(game.segments[kSegR3_P3]);
    EXPECT_FALSE(game.segments[kSegR3_R2]);
    ToggleSegment(kSwitchR3);
    EXPECT_TRUE(game.segments[kSegR3_R2]);
    EXPECT_FALSE(game.segments[kSegR3_P3]);
}

// Both directions of a movement run over the same segments, so one list serves for the two codes.
struct RouteCase {
    MovementCode forward;
    MovementCode reverse;
    std::vector<int> segments;
};

// clang-format off
const std::vector<RouteCase> kRouteCases = {
    {kZRP3, kP3ZR, {1, 6, 18}},
    {kZRP2, kP2ZR, {1, 2, 5, 17}},
    {kZRP1, kP1ZR, {1, 2, 3, 4, 16}},
    {kP1CC, kCCP1, {11, 12, 16}},
    {kP2CC, kCCP2, {10, 12, 13, 14, 17}},
    {kP2RL, kRLP2, {8, 9, 13, 17}},
    {kP3RL, kRLP3, {7, 8, 18}},
};
// clang-format on

TEST_F(Segments, MovementIsPossibleExactlyWhenItsWholeRouteIsSet) {
    for (const RouteCase& c : kRouteCases) {
        SetOnly(c.segments);
        EXPECT_TRUE(MovementPossible(c.forward)) << int{c.forward};
        EXPECT_TRUE(MovementPossible(c.reverse)) << int{c.reverse};
        // Takes out one segment at a time, which shows that each of them is needed and not just
        // the set as a whole.
        for (int missing : c.segments) {
            std::vector<int> partial;
            for (int s : c.segments) {
                if (s != missing) partial.push_back(s);
            }
            SetOnly(partial);
            EXPECT_FALSE(MovementPossible(c.forward)) << int{c.forward} << " without " << missing;
            EXPECT_FALSE(MovementPossible(c.reverse)) << int{c.reverse} << " without " << missing;
        }
    }
}

// Segments 1, 6 and 18 make the route between ZR and P3, and 11, 12 and 16 the one between P1 and
// CC. Each counts in both directions, which gives four possible movements.
TEST_F(Segments, OnlyTheRoutesThatAreSetArePossible) {
    // Two routes that share no switch leg, set together.
    SetOnly({1, 6, 18, 16, 11, 12});
    for (int m = 1; m <= 14; ++m) {
        const bool expected = m == kZRP3 || m == kP3ZR || m == kP1CC || m == kCCP1;
        EXPECT_EQ(MovementPossible(static_cast<MovementCode>(m)), expected) << m;
    }
}

TEST_F(Segments, CodesOutsideTheMovementsAreNeverPossible) {
    // Sets even the unused segments, so a false answer can come only from the code and not from a
    // missing segment.
    for (bool& s : game.segments) s = true;
    for (int code : {0, 15, 16, 100, 255}) EXPECT_FALSE(MovementPossible(static_cast<MovementCode>(code))) << code;
}

TEST_F(Segments, StartUpTogglesSetNoRoute) {
    for (Byte code : kStartUpToggles) ToggleSegment(static_cast<SegmentCode>(code));
    EXPECT_EQ(SetSegments(), (std::vector<int>{1, 4, 8, 12, 13, 16, 17, 18}));
    for (int m = 1; m <= 14; ++m) EXPECT_FALSE(MovementPossible(static_cast<MovementCode>(m))) << m;

    // The first throw sets leg 2, which completes nothing, as ZRP2 would also need 5. The second
    // changes to leg 6, and with 1 and 18 from start-up the route of ZRP3 is whole.
    ToggleSegment(kSwitchR3);
    ToggleSegment(kSwitchR3);
    for (int m = 1; m <= 14; ++m) {
        EXPECT_EQ(MovementPossible(static_cast<MovementCode>(m)), m == kZRP3 || m == kP3ZR) << m;
    }
}

// The rules must hold after each single step, not just at the end of a run, so a failure names the
// code that broke them.
TEST_F(Segments, NoSequenceOfTogglesSetsAConflictingPair) {
    const std::vector<std::pair<int, int>> conflicting = {{2, 6}, {3, 5}, {7, 9}, {9, 14}, {10, 11}};
    // The fixed seed gives the same sequence each time, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int run = 0; run < 50; ++run) {
        SetOnly({});
        // Even runs begin from the start-up segments, odd ones from an empty station.
        if (run % 2 == 0) {
            for (Byte code : kStartUpToggles) ToggleSegment(static_cast<SegmentCode>(code));
        }
        for (int step = 0; step < 400; ++step) {
            // Mostly the codes that do something, now and then any byte.
            const Byte code =
                random() % 8 == 0 ? static_cast<Byte>(random() % 256) : static_cast<Byte>(1 + random() % 29);
            ToggleSegment(static_cast<SegmentCode>(code));
            for (auto [a, b] : conflicting) {
                ASSERT_FALSE(game.segments[a] && game.segments[b])
                    << "segments " << a << " and " << b << " after code " << int{code} << " in run " << run;
            }
            for (int unused : {15, 19, 20, 21, 22}) ASSERT_FALSE(game.segments[unused]) << unused;
            // Checks codes in pairs, 1 with 2 up to 13 with 14: the two must agree in any state,
            // because they need the same segments.
            for (int m = 1; m <= 14; m += 2) {
                ASSERT_EQ(MovementPossible(static_cast<MovementCode>(m)),
                          MovementPossible(static_cast<MovementCode>(m + 1)))
                    << m;
            }
        }
    }
}

}  // namespace
}  // namespace semator::testing
