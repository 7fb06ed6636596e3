// The coach's words for a number of minutes: one minute in the singular in English, the Polish
// words as ever.
#include <string>

#include "coach/hint.h"
#include "coach/went_wrong.h"
#include "console/language.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// The hint must end with its text in both languages; the second text is an ending in English but
// is looked for anywhere in the Polish message.
struct MinutesCase {
    Language language;
    long minutes;
    TextView hintEnds;
    TextView wentWrongEnds;
};

// The length is compared first because the subtraction is unsigned: with a text shorter than the
// ending it would wrap round, and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class CoachMinutes : public Fresh {};

TEST_F(CoachMinutes, OneMinuteIsSingularInEnglish) {
    // The space before the Polish number keeps 11 or 21 from passing for 1.
    const MinutesCase cases[] = {
        {Language::English, 1, "from here: 1 minute"_cp, "to 1 minute. T takes over."_cp},
        {Language::English, 2, "from here: 2 minutes"_cp, "to 2 minutes. T takes over."_cp},
        {Language::Polish, 1, " 1 minut"_cp, " 1 minut"_cp},
    };
    for (const MinutesCase& c : cases) {
        SCOPED_TRACE(c.hintEnds.Bytes());
        languageState.language = c.language;
        Hint hint;
        hint.leastMinutes = c.minutes;
        EXPECT_TRUE(EndsWith(HintText(hint).Bytes(), c.hintEnds.Bytes())) << HintText(hint).Bytes();
        WentWrong wrong;
        // Starting from zero, the total after the mistake is the number the sentence names.
        wrong.leastBefore = 0;
        wrong.leastAfter = c.minutes;
        const std::string said = WentWrongText(wrong).Bytes();
        if (c.language == Language::English) {
            EXPECT_TRUE(EndsWith(said, c.wentWrongEnds.Bytes())) << said;
        } else {
            EXPECT_NE(said.find(c.wentWrongEnds.Bytes()), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace semator::testing
