#pragma once
// The time of day through DOS, and the pause of a number of hundredths.

#include <cstdint>

#include "base/text.h"

namespace semator {

inline constexpr std::int32_t kHundredthsOfOneDay = 8'640'000;

// The last reading of the time of day.
struct TimeOfDay {
    Word timeHours = 0;
    Word timeMinutes = 0;
    Word timeSeconds = 0;
    Word timeHundredths = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
extern TimeOfDay timeOfDay;

// Reads the time of day into timeOfDay.
void ReadTime();
// hours x 360,000 + minutes x 6,000 + seconds x 100 + hundredths.
std::int32_t HundredthsOfDay(Word hours, Word minutes, Word seconds, Word hundredths);
// HundredthsOfDay of the last reading.
std::int32_t HundredthsOfDay();
// Reads the time of day and gives it counted from the midnight before start, so a reading after
// midnight still compares as later.
std::int32_t ReadHundredthsSince(std::int32_t start);
// Lets the machine sleep until that time of day (in hundredths; a count past midnight is the
// next day's) or until a key comes; the loops that wait call it between their readings.
void IdleUntil(std::int32_t hundredths);
// Waits until the first reading more than n hundredths after the first; serves no keys.
void Pause(Word n);

}  // namespace semator
