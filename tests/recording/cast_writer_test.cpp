/*
 * Turns texts into quoted JSON strings and compares them byte for byte, covering plain text,
 * escapes, control characters and broken UTF-8.
 */
#include "recording/cast_writer.h"

#include <gtest/gtest.h>

namespace semator::testing {
namespace {

TEST(CastWriter, AJsonStringIsValidJsonWhateverTheText) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"Semator, seed TATRY", "\"Semator, seed TATRY\""},
        {"\"quoted\" \\", "\"\\\"quoted\\\" \\\\\""},
        {"\x1b[2J\n", "\"\\u001b[2J\\u000a\""},
        {"łódź ─█", "\"łódź ─█\""},
        // Bytes that are no UTF-8 stand for a lost character each.
        {"2025 \xff\xfe", "\"2025 \\ufffd\\ufffd\""},
        {"cut \xc5", "\"cut \\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace semator::testing
