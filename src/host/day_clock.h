#pragma once
// The time of day in hundredths of a second: the local wall time at the start, carried on by a
// steady clock, so that setting the system clock neither stalls nor races the game; set right
// again by the wall clock where the two part by a second or more (summer time, a clock set).

#include <cstdint>

namespace semator {

class DayClock {
public:
    static constexpr std::int64_t kNanosPerStep = 10'000'000;  // one hundredth of a second

    // At the steady time startNanos the local time of day was startOfDayNanos after midnight.
    DayClock(std::int64_t startOfDayNanos, std::int64_t startNanos);
    // The local time of day now, on the steady clock of this process.
    static DayClock FromSystem();
    static std::int64_t SteadyNow();
    // The local time of day on the wall clock now, in nanoseconds since midnight.
    static std::int64_t WallTimeOfDay();

    // Follows the wall clock: where the time of day given at steady time nanos is a second or
    // more from the wall's, the wall's is given from then on. The hundredths counted since the
    // start stay as they are, so no wait is stretched. True when it was set right.
    bool Follow(std::int64_t wallTimeOfDayNanos, std::int64_t steadyNanos);

    // Whole hundredths passed since the start, at steady time nanos.
    std::uint64_t StepsAt(std::int64_t nanos) const;
    // The time of day, in hundredths since midnight, that many hundredths after the start.
    std::uint32_t TimeOfDay(std::uint64_t steps) const;
    // The steady time at which the hundredth after that many begins.
    std::int64_t StartOfStep(std::uint64_t steps) const;

private:
    std::uint32_t firstTimeOfDay_;
    std::int64_t firstStepNanos_;  // steady time at which the start's hundredth began
};

}  // namespace semator
