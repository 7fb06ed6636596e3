/*
 * Checks Pause and HundredthsOfDay against a scripted clock that counts hundredths of a second
 * from midnight. Pause leaves its last reading in timeOfDay, which the tests compare field by
 * field, and it leaves keys typed meanwhile in the queue.
 */
#include <vector>

#include "console/keyboard.h"
#include "console/timing.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// The start of a case as hundredths since midnight: 12:34:56.78 is 4320000 + 204000 + 5600 + 78 =
// 4529678.
std::uint32_t At(std::uint32_t h, std::uint32_t m, std::uint32_t s, std::uint32_t hundredths) {
    return h * 360000 + m * 6000 + s * 100 + hundredths;
}

using Timing = Fresh;

// The wait is strictly longer than n: 100 from 12:59:59.99 ends 101 hundredths later, at
// 13:00:01.00.
TEST_F(Timing, PauseEndsAtTheFirstReadingMoreThanNHundredthsOnEvenAcrossMidnight) {
    struct Case {
        std::uint32_t start;
        Word n;
        TimeOfDay end;  // the last reading
    };
    // clang-format off
    const std::vector<Case> cases = {
        {At(8, 0, 0, 0), 0, {8, 0, 0, 1}},
        {At(8, 0, 0, 0), 200, {8, 0, 2, 1}},
        {At(12, 59, 59, 99), 100, {13, 0, 1, 0}},
        {At(23, 59, 59, 50), 100, {0, 0, 0, 51}},
        {At(23, 59, 59, 99), 0, {0, 0, 0, 0}},
        {At(23, 59, 58, 0), 65535, {0, 10, 53, 36}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case needs its own start time, so it gets a host of its own, and the machine is
        // reset on that one.
        ScriptedHost clock(c.start);
        ResetEverything(clock);
        Pause(c.n);
        EXPECT_EQ(timeOfDay.timeHours, c.end.timeHours) << c.start << " + " << c.n;
        EXPECT_EQ(timeOfDay.timeMinutes, c.end.timeMinutes) << c.start << " + " << c.n;
        EXPECT_EQ(timeOfDay.timeSeconds, c.end.timeSeconds) << c.start << " + " << c.n;
        EXPECT_EQ(timeOfDay.timeHundredths, c.end.timeHundredths) << c.start << " + " << c.n;
        // The 1u keeps the sum in 32 bits, so 65535 gives 65536 and not 0.
        EXPECT_EQ(clock.Elapsed(), c.n + 1u) << c.start << " + " << c.n;
        // Between its readings the pause idles until the very reading that ends it.
        if (c.n > 0) {
            EXPECT_EQ(clock.lastIdleTarget, clock.TimeOfDay()) << c.start << " + " << c.n;
        } else {
            // With n at 0 the clock moves one hundredth without a single idle.
            EXPECT_EQ(clock.idles, 0u) << c.start;
        }
    }
}

TEST_F(Timing, KeysTypedDuringAPauseWaitForLaterInOrder) {
    host.TypeAfter(50, "ab");
    host.TypeAfter(120, ScriptedHost::Scan(59));
    host.TypeAfter(150,
                   "\x03"
                   "c");  // not a break: Pause does not look at the keys
    Pause(200);
    // Six codes from five keys, since F1 gives 0 and 59; the Ctrl-C comes through as a plain 3.
    const std::vector<Byte> expected = {'a', 'b', 0, 59, 3, 'c'};
    for (Byte key : expected) EXPECT_EQ(ReadKey(), key);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Timing, HundredthsOfDayCountsFromMidnightIn32Bits) {
    struct Case {
        Word h, m, s, hundredths;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0},
        {12, 34, 56, 78, 4529678},
        {23, 59, 59, 99, 8639999},
        {5, 14, 0, 0, 1884000},
        // Far beyond a reading, the sum wraps as 32-bit arithmetic does.
        {65535, 0, 0, 0, 2117763520},
        {65535, 65535, 0, 0, -1783993776},
    };
    // 65535 hours are 23592600000 hundredths; less five times 2^32 that leaves 2117763520.
    for (const auto& c : cases) EXPECT_EQ(HundredthsOfDay(c.h, c.m, c.s, c.hundredths), c.expected);
}

}  // namespace
}  // namespace semator::testing
