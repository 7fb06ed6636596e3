/*
 * Both ends of the 1 to 22 range can be used, and an index one past either end stops the process
 * with a message.
 */
#include "base/one_based.h"

#include <gtest/gtest.h>

namespace semator::testing {
namespace {

TEST(OneBasedDeathTest, AnIndexOutsideTheBoundsStopsTheProgramNamingBoth) {
    OneBased<int, 1, 22> items;
    items[1] = 5;
    items[22] = 7;
    EXPECT_EQ(items[1] + items[22], 12);
    EXPECT_DEATH(items[23], "array index 23 outside 1\\.\\.22");
    EXPECT_DEATH(items[0], "array index 0 outside 1\\.\\.22");
}

}  // namespace
}  // namespace semator::testing
