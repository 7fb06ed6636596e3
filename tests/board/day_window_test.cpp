// The day of a seed and its window: from the date's start at UTC+14 to its end at UTC-12.
#include <gtest/gtest.h>

#include "board/day_window.h"
#include "board/pages.h"

namespace semator::board {
namespace {

// Dereferences the result unchecked, so the text must be one that ParseInstant accepts; malformed
// times are given to ParseInstant directly.
Instant At(const char* text) { return *ParseInstant(text); }

TEST(DayWindow, ASeedOfTheDayIsItsDateAndNoOtherSpelling) {
    ASSERT_TRUE(DayOfSeed("20260307"));
    EXPECT_EQ(DayText(*DayOfSeed("20260307")), "2026-03-07");
    EXPECT_EQ(DayText(*DayOfSeed("20240229")), "2024-02-29");
    // Most of these fail for one reason each: seven digits, nine digits, 30 February, month 13,
    // month 00, a letter in the last place.
    for (const char* none : {"", "TATRY", "2026037", "202603070", "20260230", "20251301", "20250007", "2026030A"}) {
        EXPECT_FALSE(DayOfSeed(none)) << none;
    }
    EXPECT_EQ(SeedOfDay(*ParseDay("2026-03-07")), "20260307");
    EXPECT_FALSE(ParseDay("2026-3-07"));
    EXPECT_FALSE(ParseDay("2026-02-30"));
}

TEST(DayWindow, OpensAtTheDatesStartInTheEarliestZoneAndClosesAtItsEndInTheLatest) {
    // The window is half open and lasts 50 hours, the day's 24 and the 14 and 12 of the two zones:
    // the opening second is inside, the closing second is outside.
    const Window w = WindowOf(*ParseDay("2026-03-07"));
    EXPECT_EQ(InstantText(w.opens), "2026-03-06T10:00:00Z");
    EXPECT_EQ(InstantText(w.closes), "2026-03-08T12:00:00Z");
    EXPECT_FALSE(w.Holds(At("2026-03-06T09:59:59Z")));
    EXPECT_TRUE(w.Holds(At("2026-03-06T10:00:00Z")));
    EXPECT_TRUE(w.Holds(At("2026-03-08T11:59:59Z")));
    EXPECT_FALSE(w.Holds(At("2026-03-08T12:00:00Z")));
    // Across a year's end.
    EXPECT_EQ(InstantText(WindowOf(*ParseDay("2026-12-31")).closes), "2027-01-01T12:00:00Z");
    EXPECT_EQ(DayText(UtcDayOf(At("2026-12-31T23:59:59Z"))), "2026-12-31");
    for (const char* none : {"2026-03-07T24:00:00Z", "2026-03-07 12:00:00Z", "2026-03-07T12:00:00", ""}) {
        EXPECT_FALSE(ParseInstant(none)) << none;
    }
}

TEST(BoardPages, WhatPlayersNameIsEscapedInThePage) {
    // The ampersand of an entity must not be escaped again: `<` gives `&lt;`, not `&amp;lt;`.
    EXPECT_EQ(HtmlEscaped("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

}  // namespace
}  // namespace semator::board
