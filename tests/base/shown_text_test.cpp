/*
 * Checks how text is made fit to show: printable characters, Polish letters and emoji included,
 * stay as they are. Control characters, malformed UTF-8 and the characters that change text
 * direction become one \xNN for each byte.
 */
#include "base/shown_text.h"

#include <gtest/gtest.h>

namespace semator::testing {
namespace {

TEST(ShownText, KeepsWhatPrintsAndEscapesTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Some literals are split because a hex escape takes every hex digit after it: "\x9b2J" in one
    // piece would read 9b2 as one number.
    const Case cases[] = {
        {"/home/ola/shift-20250307.rec", "/home/ola/shift-20250307.rec"},
        {"/home/łukasz/zmiana ą€😀", "/home/łukasz/zmiana ą€😀"},
        {"a\nSeed: FAKE", "a\\x0aSeed: FAKE"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"tab\tcr\rdel\x7f", "tab\\x09cr\\x0ddel\\x7f"},
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\xc2\\x9b2J"},
        {"raw c1 \x9b"
         "2J",
         "raw c1 \\x9b2J"},
        {"latin-1 \xb3\xf3", "latin-1 \\xb3\\xf3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
        {"turned \xe2\x80\xae"
         "cer.exe",
         "turned \\xe2\\x80\\xaecer.exe"},
        {"isolate \xe2\x81\xa6", "isolate \\xe2\\x81\\xa6"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownText(c.text), c.shown) << ::testing::PrintToString(c.text);
        // A backslash is not escaped itself, so text that has been through once comes out
        // unchanged.
        EXPECT_EQ(ShownText(c.shown), c.shown) << "shown once more, as it was: " << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace semator::testing
