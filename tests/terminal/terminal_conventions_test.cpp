/*
 * Checks, with plain values instead of the real environment, how locale names and colour variables
 * are interpreted. The tests share no state, and the tables print their input on failure so that
 * the failing case can be found.
 */
#include "terminal/terminal_conventions.h"

#include <gtest/gtest.h>

#include <vector>

namespace semator::testing {
namespace {

// The encoding counts only between the dot and an optional "@": "de_DE.UTF-8@euro" passes, while
// "UTF-8" alone and "pl_PL@UTF-8" do not. Letter case and the hyphen make no difference.
TEST(TerminalConventions, AUtf8LocaleIsKnownByItsName) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"en_US.UTF-8", true},  {"pl_PL.utf8", true},
        {"C.UTF-8", true},      {"de_DE.UTF-8@euro", true},
        {"en_US.Utf-8", true},  {"C", false},
        {"POSIX", false},       {"pl_PL.ISO-8859-2", false},
        {"pl_PL", false},       {"en_US.UTF-16", false},
        {"UTF-8", false},       {"", false},
        {"pl_PL@UTF-8", false},
    };
    for (const auto& [name, utf8] : cases) EXPECT_EQ(NamesUtf8(name), utf8) << name;
}

TEST(TerminalConventions, TheCharacterTypeIsRuledByLcAllThenLcCtypeThenLang) {
    using O = std::optional<std::string_view>;
    // The first argument wins even though its locale is not a UTF-8 one.
    EXPECT_EQ(CharacterTypeLocale(O("C"), O("pl_PL.UTF-8"), O("en_US.UTF-8")), O("C"));
    EXPECT_EQ(CharacterTypeLocale(std::nullopt, O("pl_PL.UTF-8"), O("C")), O("pl_PL.UTF-8"));
    // An empty value counts as unset and lets the next variable decide.
    EXPECT_EQ(CharacterTypeLocale(O(""), O(""), O("en_US.UTF-8")), O("en_US.UTF-8"));
    EXPECT_EQ(CharacterTypeLocale(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
}

TEST(TerminalConventions, NoColorAndColorTerm) {
    struct Case {
        std::optional<std::string_view> noColor, colorTerm;
        bool none, direct;
    };
    // Any text in the first variable turns colour off, even "0", but an empty one does not. The
    // two results are independent, so the last case expects both.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false, false}, {"1", std::nullopt, true, false},
        {"", std::nullopt, false, false},           {"0", std::nullopt, true, false},
        {std::nullopt, "truecolor", false, true},   {std::nullopt, "24bit", false, true},
        {std::nullopt, "TrueColor", false, true},   {std::nullopt, "yes", false, false},
        {std::nullopt, "", false, false},           {"yes", "truecolor", true, true},
    };
    for (const Case& c : cases) {
        const ColourConventions conventions = ColourConventionsOf(c.noColor, c.colorTerm);
        EXPECT_EQ(conventions.none, c.none) << c.noColor.value_or("(unset)");
        EXPECT_EQ(conventions.direct, c.direct) << c.colorTerm.value_or("(unset)");
    }
}

}  // namespace
}  // namespace semator::testing
