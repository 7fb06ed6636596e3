/*
 * Checks that upper-casing changes a to z and nothing else, for a whole text and for single
 * characters. Polish letters in code page 852 keep their case, so "Zagórz" becomes "ZAGóRZ".
 */
#include "base/upper_case.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.h"

namespace semator::testing {
namespace {

TEST(UpperCase, ChangesOnlyTheAsciiSmallLetters) {
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {"abcxyz", "ABCXYZ"},
        {"Mixed Case 123", "MIXED CASE 123"},
        {"`{@[", "`{@["},  // the bytes either side of a..z and A..Z
        {CP852("Zagórz"), CP852("ZAGóRZ")},
        {CP852("ąęłńóśźż"), CP852("ąęłńóśźż")},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCase(TextView::Of(c.given)).Bytes(), c.expected) << c.given;
        // The same bytes go through the char and the Byte overloads, which must agree above 127
        // too, where a char may be negative.
        for (std::size_t i = 0; i < c.given.size(); ++i) {
            EXPECT_EQ(UpperCase(c.given[i]), c.expected[i]) << c.given << " at " << i;
            EXPECT_EQ(UpperCase(static_cast<Byte>(c.given[i])), static_cast<Byte>(c.expected[i]))
                << c.given << " at " << i;
        }
    }
}

}  // namespace
}  // namespace semator::testing
