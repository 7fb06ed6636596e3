/*
 * Turns calendar dates into seeds, texts and submission windows, and reads them back. Both readers
 * of a date cut it into runs of digits, and DayOf passes a none from Digits along, so a bad
 * character and an impossible date end the same way. Instants are whole seconds of UTC:
 * ParseInstant builds on ParseDay, InstantText on UtcDayOf and DayText. Nothing here keeps state
 * or reads a clock.
 */
#include "board/day_window.h"

#include <cstdio>

#include "simulation/shift_seed.h"

namespace semator::board {

namespace {

using std::chrono::days;
using std::chrono::hours;

// Digits alone, as many as given, into a number.
std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // The callers pass at most four digits, so the value stays below 10000 and cannot
        // overflow.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Day> DayOf(std::optional<int> y, std::optional<int> m, std::optional<int> d) {
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                                           std::chrono::day(static_cast<unsigned>(*d))};
    // The calendar decides here: 2024-02-29 passes, 2025-02-29 and month 13 do not.
    if (!date.ok()) return std::nullopt;
    return Day{date};
}

}  // namespace

std::optional<Day> DayOfSeed(std::string_view seedCode) {
    if (seedCode.size() != 8) return std::nullopt;
    const auto day = DayOf(Digits(seedCode.substr(0, 4)), Digits(seedCode.substr(4, 2)), Digits(seedCode.substr(6, 2)));
    // The game's own code of that date, and no other spelling of it.
    if (!day || SeedOfDay(*day) != seedCode) return std::nullopt;
    return day;
}

std::optional<Day> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    return DayOf(Digits(text.substr(0, 4)), Digits(text.substr(5, 2)), Digits(text.substr(8, 2)));
}

std::string DayText(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.date.year()),
                  static_cast<unsigned>(day.date.month()), static_cast<unsigned>(day.date.day()));
    return text;
}

std::string SeedOfDay(const Day& day) {
    // A month or day converts to unsigned only, hence the two casts.
    return DailySeedCode(static_cast<int>(day.date.year()), static_cast<int>(static_cast<unsigned>(day.date.month())),
                         static_cast<int>(static_cast<unsigned>(day.date.day())));
}

Window WindowOf(const Day& day) {
    // For 2025-03-07 the window runs from 2025-03-06T10:00:00Z to 2025-03-08T12:00:00Z, 50 hours
    // in all, so the windows of neighbouring days overlap.
    const Instant midnightUtc{std::chrono::sys_days(day.date).time_since_epoch()};
    return {midnightUtc - hours(14), midnightUtc + days(1) + hours(12)};
}

Day UtcDayOf(Instant at) { return Day{std::chrono::year_month_day(std::chrono::floor<days>(at))}; }

std::string InstantText(Instant at) {
    // Floor rounds down even before 1970, so the seconds into the day are never negative; 34272 of
    // them print as 09:31:12.
    const auto dayStart = std::chrono::floor<days>(at);
    const long seconds = static_cast<long>((at - dayStart).count());
    char text[40];
    std::snprintf(text, sizeof text, "%sT%02ld:%02ld:%02ldZ", DayText(UtcDayOf(at)).c_str(), seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

std::optional<Instant> ParseInstant(std::string_view text) {
    if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto day = ParseDay(text.substr(0, 10));
    const auto h = Digits(text.substr(11, 2));
    const auto m = Digits(text.substr(14, 2));
    const auto s = Digits(text.substr(17, 2));
    // A leap second written :60 is refused.
    if (!day || !h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return Instant{std::chrono::sys_days(day->date).time_since_epoch()} + hours(*h) + std::chrono::minutes(*m) +
           std::chrono::seconds(*s);
}

}  // namespace semator::board
