#pragma once
// The time of day in hundredths of a second: the local wall time at the start, carried on by a
// steady clock, so that setting the system clock neither stalls nor races the game.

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
