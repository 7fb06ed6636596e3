/*
 * Counts hundredths on the monotonic clock from a fixed origin and adds an offset to get the time
 * of day. Follow moves only that offset, so step counts and the deadlines from StartOfStep stay
 * valid when the wall clock jumps.
 */
#include "host/day_clock.h"

#include <time.h>

#include "pc/host.h"

namespace semator {

// The origin is moved back to where its hundredth began, so steps turn over with the wall's
// hundredths: 25 ms after midnight gives time 2 and an origin 5 ms before startNanos.
DayClock::DayClock(std::int64_t startOfDayNanos, std::int64_t startNanos)
    : firstTimeOfDay_(static_cast<std::uint32_t>(startOfDayNanos / kNanosPerStep % kHundredthsPerDay)),
      firstStepNanos_(startNanos - startOfDayNanos % kNanosPerStep) {}

std::int64_t DayClock::SteadyNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

std::int64_t DayClock::WallTimeOfDay() {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    tm local{};
    localtime_r(&wall.tv_sec, &local);
    // A leap second counts as 59, which keeps 23:59:60 within the day.
    const std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    return seconds * 1'000'000'000 + wall.tv_nsec;
}

DayClock DayClock::FromSystem() {
    const std::int64_t steady = SteadyNow();
    return DayClock(WallTimeOfDay(), steady);
}

bool DayClock::Follow(std::int64_t wallTimeOfDayNanos, std::int64_t steadyNanos) {
    constexpr std::int64_t kDay = kHundredthsPerDay;
    constexpr std::int64_t kLeeway = 100;  // hundredths: less is no reason to move the time shown
    const std::uint64_t steps = StepsAt(steadyNanos);
    const std::int64_t wall = wallTimeOfDayNanos / kNanosPerStep % kDay;
    // The nearer way round the day from the time given to the wall's.
    std::int64_t apart = (wall - static_cast<std::int64_t>(TimeOfDay(steps)) + kDay) % kDay;
    // Wall 8,639,950 against 20 shown gives 8,639,930, which becomes -70: within the leeway,
    // across midnight.
    if (apart > kDay / 2) apart -= kDay;
    if (apart > -kLeeway && apart < kLeeway) return false;
    // Solved backwards so that TimeOfDay(steps) equals wall; adding kDay keeps the remainder from
    // going negative.
    firstTimeOfDay_ = static_cast<std::uint32_t>((wall - static_cast<std::int64_t>(steps % kDay) + kDay) % kDay);
    return true;
}

std::uint64_t DayClock::StepsAt(std::int64_t nanos) const {
    // An earlier time would otherwise wrap to a huge unsigned count.
    if (nanos <= firstStepNanos_) return 0;
    return static_cast<std::uint64_t>((nanos - firstStepNanos_) / kNanosPerStep);
}

std::uint32_t DayClock::TimeOfDay(std::uint64_t steps) const {
    return static_cast<std::uint32_t>((firstTimeOfDay_ + steps) % kHundredthsPerDay);
}

std::int64_t DayClock::StartOfStep(std::uint64_t steps) const {
    return firstStepNanos_ + static_cast<std::int64_t>(steps) * kNanosPerStep;
}

}  // namespace semator
