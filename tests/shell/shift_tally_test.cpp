#include "shell/shift_tally.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace semator::testing {
namespace {

struct SpeedsCase {
    std::initializer_list<int> levels;  // the game's, 1 the fastest
    const char* text;
};

// The speeds a shift was played at, as players read a speed: the higher, the faster.
TEST(ShiftTally, TheSpeedsUsedAreGivenAsPlayersReadThem) {
    const SpeedsCase cases[] = {
        {{}, "-"}, {{5}, "6"}, {{1}, "10"}, {{10}, "1"}, {{1, 5, 10}, "1,6,10"}, {{2, 3}, "8,9"},
    };
    for (const SpeedsCase& c : cases) {
        std::uint16_t used = 0;
        for (int level : c.levels) used |= static_cast<std::uint16_t>(1u << level);
        EXPECT_EQ(SpeedsText(used), c.text);
    }
}

}  // namespace
}  // namespace semator::testing
