// The whole screen after the static drawing, the first refresh and the first boards. To rewrite
// the fixtures after a deliberate change of the screen:
//   SEMATOR_WRITE_FIXTURES=1 build/tests/semator_tests --gtest_filter='StartScreen*'
// then read the new files by eye before committing them.

#include <string>
#include <vector>

#include "console/language.h"
#include "console/video.h"
#include "display/boards.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "interlocking/station_refresh.h"
#include "polish/code_page.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/fixture_file.h"
#include "support/screen_dump.h"

namespace semator::testing {
namespace {

class StartScreenTest : public Fresh {
protected:
    void DrawStartScreen(const std::vector<std::string>& arguments) {
        host.arguments = arguments;
        ResetEverything(host);
        StartLowerLayers();
        TakeScreen();
        DrawStation();
        RefreshStation();
        DrawBoards();
    }
};

TEST_F(StartScreenTest, MatchesTheScreenKeptInTheFixture) {
    struct Case {
        std::vector<std::string> arguments;
        const char* fixture;
    };
    const std::vector<Case> cases = {
        {{}, "start_screen_colour.txt"},
        {{"/MONO"}, "start_screen_monochrome.txt"},
        {{"/EN"}, "start_screen_english.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        DrawStartScreen(c.arguments);
        ExpectMatchesFixture(ScreenDump(host), c.fixture);
    }
}

TEST_F(StartScreenTest, PolishLettersOfTheDiagramFollowTheCodePage) {
    struct Case {
        const char* codePage;
        std::string zagorz;
        std::string lupkow;
        std::string komancze;
    };
    const std::vector<Case> cases = {
        {"LATIN2", "Zagórz", "Łupków", "Komańczę"},
        {"NPL", "Zagorz", "Lupkow", "Komancze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        host.environment["PL"] = c.codePage;
        DrawStartScreen({});
        EXPECT_EQ(RowText(host, 23, 3, 8), c.zagorz);
        EXPECT_EQ(RowText(host, 23, 71, 76), c.lupkow);
        EXPECT_EQ(RowText(host, 24, 69, 76), c.komancze);
    }
}

}  // namespace
}  // namespace semator::testing
