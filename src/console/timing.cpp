#include "console/timing.h"

#include "pc/machine.h"

namespace semator {

TimeOfDay timeOfDay;

void ReadTime() {
    const pc::DosTime t = pc::machine().dos.GetTime();
    timeOfDay = TimeOfDay{t.hours, t.minutes, t.seconds, t.hundredths};
}

std::int32_t HundredthsOfDay(Word hours, Word minutes, Word seconds, Word hundredths) {
    // In 32 bits that wrap, so that values beyond a clock reading cannot overflow.
    const std::uint32_t sum =
        std::uint32_t{hours} * 360000u + std::uint32_t{minutes} * 6000u + std::uint32_t{seconds} * 100u + hundredths;
    return static_cast<std::int32_t>(sum);
}

std::int32_t HundredthsOfDay() {
    return HundredthsOfDay(timeOfDay.timeHours, timeOfDay.timeMinutes, timeOfDay.timeSeconds, timeOfDay.timeHundredths);
}

std::int32_t ReadHundredthsSince(std::int32_t start) {
    ReadTime();
    const std::int32_t now = HundredthsOfDay();
    return now < start ? now + kHundredthsOfOneDay : now;
}

void IdleUntil(std::int32_t hundredths) { pc::machine().dos.Idle(static_cast<std::uint32_t>(hundredths)); }

void Pause(Word n) {
    ReadTime();
    const std::int32_t start = HundredthsOfDay();
    // Keys typed meanwhile wait: they are no reason to stay awake.
    pc::machine().dos.ServeNoKeysUntil(static_cast<std::uint32_t>(start + n + 1));
    for (;;) {
        const std::int32_t now = ReadHundredthsSince(start);
        if (now > start + n) return;
        IdleUntil(start + n + 1);
    }
}

}  // namespace semator
