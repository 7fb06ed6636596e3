#include "console/language.h"

#include <set>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/language_words.h"
#include "support/screen_dump.h"

namespace semator::testing {
namespace {

using LanguageChoice = Fresh;

TEST_F(LanguageChoice, SlashEnInAnyCaseAsAWholeArgumentChoosesEnglish) {
    struct Case {
        std::vector<std::string> arguments;
        Language expected;
    };
    const std::vector<Case> cases = {
        {{}, Language::Polish},           {{"/EN"}, Language::English},
        {{"/en"}, Language::English},     {{"/MONO", "/En"}, Language::English},
        {{"/ENGLISH"}, Language::Polish}, {{"EN"}, Language::Polish},
        {{"/E"}, Language::Polish},
    };
    for (const Case& c : cases) {
        host.arguments = c.arguments;
        ResetEverything(host);
        ChooseLanguage();
        EXPECT_EQ(languageState.language, c.expected) << (c.arguments.empty() ? "(none)" : c.arguments.back());
    }
}

// The characters a text takes on the screen: a highlight string's "~" takes none.
std::size_t Shown(TextView text) {
    std::size_t n = 0;
    for (Byte c : text) n += c == '~' ? 0 : 1;
    return n;
}

std::size_t Index(TextId id) { return static_cast<std::size_t>(id); }

// The cells an English text may take. Most texts take exactly the cells of the Polish one. The
// place words of an announcement share the rest of its row from column 32, as wide as the widest
// of them; a row of the quick reference has its whole row; the video-mode message is a line of
// standard output, which may be shorter.
struct Field {
    std::size_t width;
    bool exact;
};

Field FieldOf(TextId id) {
    const TextView polish = kPolishTexts[Index(id)].text;
    if (id >= TextId::PlaceBeforeZR && id <= TextId::PlaceAtDuszatyn) return {12, false};
    if (id >= TextId::ReferenceSegments && id < TextId::ReferenceClosing) return {80, false};
    if (id == TextId::VideoModeUnsupported) return {polish.size, false};
    // The coach's words are pieces of a line of their own, which is cut to the row.
    if (id >= TextId::HintNow && id <= TextId::SaidNothing) return {80, false};
    return {Shown(polish), true};
}

TEST(GameTexts, EveryEnglishTextFitsTheFieldOfItsPolishOne) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const TextView english = kEnglishTexts[i].text;
        const Field field = FieldOf(id);
        SCOPED_TRACE(Utf8Of(english.Bytes()));
        EXPECT_FALSE(english.empty());
        if (field.exact) {
            EXPECT_EQ(Shown(english), field.width) << "text " << i;
        } else {
            EXPECT_LE(Shown(english), field.width) << "text " << i;
        }
        // A highlight string ends in the attribute it began with, in both languages.
        EXPECT_EQ((english.size - Shown(english)) % 2, 0u) << "text " << i << ": an odd number of ~";
    }
}

TEST(GameTexts, EnglishHasNoPolishWordOutsideThePlaceNames) {
    const std::set<std::string> polishOnly = PolishOnlyWords();
    EXPECT_GT(polishOnly.size(), 50u);
    for (const TextEntry& entry : kEnglishTexts) {
        const std::string text = entry.text.Bytes();
        SCOPED_TRACE(Utf8Of(text));
        EXPECT_EQ(PolishLettersOutsideNames(text), "");
        for (const std::string& word : WordsOf(text)) EXPECT_EQ(polishOnly.count(word), 0u) << Utf8Of(word);
    }
}

TEST(GameTexts, ThePolishTextsAreTheGamesOwn) {
    // A few of the texts the game is known by, byte for byte.
    EXPECT_EQ(kPolishTexts[Index(TextId::CodePrompt)].text, "Podaj kod operacji:"_cp);
    EXPECT_EQ(kPolishTexts[Index(TextId::RefusedNoExitToZagorz)].text, " Z tego toru nie ma wyjazdu do Zagórza."_cp);
    EXPECT_EQ(kPolishTexts[Index(TextId::ShiftOver)].text, "Twoja zmiana dobiegła końca. Naciśnij Q..."_cp);
}

}  // namespace
}  // namespace semator::testing
