// The number and repeat helpers, at their widths and bounds.
#include <gtest/gtest.h>

#include <string>

#include "console/formatting.h"

namespace semator::testing {
namespace {

TEST(Formatting, NumbersInTheirWidths) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    const Case cases[] = {
        {TwoDigits(0).Bytes(), "00"},       {TwoDigits(7).Bytes(), "07"},       {TwoDigits(59).Bytes(), "59"},
        {TwoDigits(123).Bytes(), "12"},     {TwoWide(9).Bytes(), " 9"},         {TwoWide(12).Bytes(), "12"},
        {TwoWide(255).Bytes(), "25"},       {ByteText(0).Bytes(), "0"},         {ByteText(255).Bytes(), "255"},
        {NumberText(0).Bytes(), "0"},       {NumberText(65535).Bytes(), "65535"}, {NumberText6(42).Bytes(), "    42"},
        {NumberText6(65535).Bytes(), " 65535"}, {Thousands(0).Bytes(), "0"},     {Thousands(1234567).Bytes(), "1,234,567"},
        {Thousands(-1000).Bytes(), "-1,000"},   {Thousands(-2147483647 - 1).Bytes(), "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(Formatting, RepeatsStopAtEightyCharacters) {
    struct Case {
        Byte count;
        std::size_t length;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{40, 40}, Case{80, 80}, Case{81, 80}, Case{255, 80}}) {
        EXPECT_EQ(Spaces(c.count).Bytes(), std::string(c.length, ' ')) << int{c.count};
        EXPECT_EQ(RepeatChar(c.count, 0xC4).Bytes(), std::string(c.length, '\xC4')) << int{c.count};
    }
}

}  // namespace
}  // namespace semator::testing
