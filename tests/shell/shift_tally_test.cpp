#include "shell/shift_tally.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace semator::testing {
namespace {

struct SpeedsCase {
    std::initializer_list<int> levels;  // the game's, 1 the fastest
    const char* kept;                   // as the score table keeps them
    const char* shown;                  // as players read a speed: the higher, the faster
};

TEST(ShiftTally, TheSpeedsUsedAreKeptAsLevelsAndShownAsPlayersReadThem) {
    const SpeedsCase cases[] = {
        {{}, "-", "-"},         {{5}, "5", "6"}, {{1}, "1", "10"}, {{10}, "10", "1"}, {{1, 5, 10}, "1,5,10", "1,6,10"},
        {{2, 3}, "2,3", "8,9"},
    };
    for (const SpeedsCase& c : cases) {
        std::uint16_t used = 0;
        for (int level : c.levels) used |= static_cast<std::uint16_t>(1u << level);
        EXPECT_EQ(SpeedsText(used), c.kept);
        EXPECT_EQ(SpeedsAsPlayersReadThem(c.kept), c.shown) << c.kept;
    }
    // Anything but the game's levels counts for nothing.
    EXPECT_EQ(SpeedsAsPlayersReadThem("0,5,11,,123"), "6");
    EXPECT_EQ(SpeedsAsPlayersReadThem(""), "-");
}

}  // namespace
}  // namespace semator::testing
