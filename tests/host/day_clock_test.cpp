#include "host/day_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace semator::testing {
namespace {

constexpr std::int64_t kMilli = 1'000'000;
constexpr std::int64_t kSecond = 1000 * kMilli;

std::int64_t At(int hours, int minutes, int seconds, std::int64_t millis) {
    return ((hours * 60 + minutes) * 60 + seconds) * kSecond + millis * kMilli;
}

struct ClockCase {
    const char* what;
    std::int64_t startOfDay;  // local time of day at the start
    std::int64_t after;       // steady time passed since the start
    std::uint32_t timeOfDay;  // hundredths since midnight
};

TEST(DayClock, CarriesTheStartTimeOnInHundredths) {
    const std::int64_t steadyStart = 5000 * kSecond;
    const std::vector<ClockCase> cases = {
        {"at the start", At(12, 34, 56, 780), 0, 4'529'678},
        {"within the hundredth", At(12, 34, 56, 780), 9 * kMilli, 4'529'678},
        {"next hundredth", At(12, 34, 56, 780), 10 * kMilli, 4'529'679},
        {"started mid-hundredth", At(12, 34, 56, 787), 3 * kMilli, 4'529'679},
        {"a minute on", At(8, 0, 0, 0), 60 * kSecond, 8 * 360'000 + 6'000},
        {"over midnight", At(23, 59, 59, 995), 5 * kMilli, 0},
        {"a day on", At(6, 0, 0, 0), 86'400 * kSecond, 6 * 360'000},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DayClock clock(c.startOfDay, steadyStart);
        EXPECT_EQ(clock.TimeOfDay(clock.StepsAt(steadyStart + c.after)), c.timeOfDay);
    }
}

TEST(DayClock, NextStepBeginsWhereTheCountGoesUp) {
    const std::int64_t steadyStart = 77 * kSecond;
    const DayClock clock(At(10, 0, 0, 4), steadyStart);
    for (std::uint64_t step : {0u, 1u, 250u}) {
        const std::int64_t begins = clock.StartOfStep(step + 1);
        EXPECT_EQ(clock.StepsAt(begins), step + 1);
        EXPECT_EQ(clock.StepsAt(begins - 1), step);
    }
    EXPECT_EQ(clock.StepsAt(steadyStart - kSecond), 0u);
}

struct FollowCase {
    const char* what;
    std::int64_t wall;  // the wall clock's time of day, a minute after the start
    bool setRight;
    std::uint32_t timeOfDay;  // given then
};

// The time of day follows the wall clock when it has moved (summer time, a clock set), and only
// then; the hundredths counted stay as they were.
TEST(DayClock, FollowsTheWallClockWhenItHasMoved) {
    const std::int64_t steadyStart = 900 * kSecond;
    const std::int64_t aMinuteOn = steadyStart + 60 * kSecond;
    const std::vector<FollowCase> cases = {
        {"the same", At(2, 1, 0, 0), false, 2 * 360'000 + 6'000},
        {"less than a second apart", At(2, 1, 0, 900), false, 2 * 360'000 + 6'000},
        {"summer time: an hour on", At(3, 1, 0, 0), true, 3 * 360'000 + 6'000},
        {"winter time: an hour back", At(1, 1, 0, 0), true, 360'000 + 6'000},
        {"set a few seconds back", At(2, 0, 57, 0), true, 2 * 360'000 + 5'700},
        {"the wall past midnight", At(0, 0, 30, 0), true, 3'000},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        DayClock clock(At(2, 0, 0, 0), steadyStart);
        const std::uint64_t steps = clock.StepsAt(aMinuteOn);
        EXPECT_EQ(clock.Follow(c.wall, aMinuteOn), c.setRight);
        EXPECT_EQ(clock.TimeOfDay(clock.StepsAt(aMinuteOn)), c.timeOfDay);
        EXPECT_EQ(clock.StepsAt(aMinuteOn), steps);
        // And it carries on from there.
        EXPECT_EQ(clock.TimeOfDay(clock.StepsAt(aMinuteOn + kSecond)), (c.timeOfDay + 100) % 8'640'000);
    }
}

}  // namespace
}  // namespace semator::testing
