/*
 * Checks the reading of clock ticks as hours and minutes, at 120 ticks to the hour.
 */
#include "state/game_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace semator::testing {
namespace {

TEST(GameTime, TicksReadAsHoursAndMinutes) {
    struct Case {
        Tick tick;
        int hours, minutes;
    };
    // Hours do not wrap at 24: 65535 ticks are 546 hours and 7 minutes, read as 546 - 512 = 34.
    const std::vector<Case> cases = {
        {0, 0, 0},    {1, 0, 0},     {119, 0, 59},  {120, 1, 0},    {628, 5, 14},   {629, 5, 14},
        {700, 5, 50}, {1450, 12, 5}, {1451, 12, 5}, {2879, 23, 59}, {65535, 34, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int{ClockHours(c.tick)}, c.hours) << c.tick;
        EXPECT_EQ(int{ClockMinutes(c.tick)}, c.minutes) << c.tick;
    }
}

}  // namespace
}  // namespace semator::testing
