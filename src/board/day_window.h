#pragma once
// The shift of a day on the board: the date its seed stands for, and the window in which it may be
// submitted, from the date's start in the earliest time zone (UTC+14) to its end in the latest
// (UTC-12), so that a player anywhere may play it on his own date.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace semator::board {

using Clock = std::chrono::system_clock;
using Instant = std::chrono::time_point<Clock, std::chrono::seconds>;

struct Day {
    std::chrono::year_month_day date;
    friend bool operator==(const Day&, const Day&) = default;
};

// The day a seed of the day stands for ("20250307"), or none: the seed is no date.
std::optional<Day> DayOfSeed(std::string_view seedCode);
// The day written "2025-03-07", or none.
std::optional<Day> ParseDay(std::string_view text);
// "2025-03-07".
std::string DayText(const Day& day);
// The seed of the day: "20250307".
std::string SeedOfDay(const Day& day);

struct Window {
    Instant opens;   // the date's 00:00 at UTC+14
    Instant closes;  // the next date's 00:00 at UTC-12
    bool Holds(Instant at) const { return opens <= at && at < closes; }
};
Window WindowOf(const Day& day);
// The date at UTC.
Day UtcDayOf(Instant at);

// "2025-03-07T09:31:12Z", and back (none: no such time).
std::string InstantText(Instant at);
std::optional<Instant> ParseInstant(std::string_view text);

// Now, as the board takes it: the system's clock, or that clock moved by a fixed offset (a trial
// of a day long gone or still to come).
class BoardClock {
public:
    BoardClock() = default;
    // The clock reads `at` now and runs on from there.
    explicit BoardClock(Instant at) : offset_(at - Now0()) {}
    Instant Now() const { return Now0() + offset_; }

private:
    static Instant Now0() { return std::chrono::time_point_cast<std::chrono::seconds>(Clock::now()); }
    std::chrono::seconds offset_{0};
};

}  // namespace semator::board
