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
#include "pc/machine.h"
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

// Whether the shown palette is all greys.
bool PaletteIsGrey() {
    const auto& video = pc::machine().video;
    for (Byte nibble = 0; nibble < 16; ++nibble) {
        const pc::Rgb c = video.ColourOf(nibble);
        if (c.red != c.green || c.green != c.blue) return false;
    }
    return true;
}

// Whether the palette is the colour-blind one: light green and red changed, the rest as it was.
bool PaletteIsColourBlind() {
    const auto& video = pc::machine().video;
    const pc::VideoAdapter standard;
    for (Byte nibble = 0; nibble < 16; ++nibble) {
        const bool changed = video.ColourOf(nibble) != standard.ColourOf(nibble);
        if (changed != (nibble == 4 || nibble == 10)) return false;
    }
    return video.ColourOf(10) == pc::Rgb{21, 45, 58} && video.ColourOf(4) == pc::Rgb{50, 20, 0};
}

// What the adapter and the switches show: the cells of the colour or the monochrome screen, and
// the palette they are seen through.
TEST_F(StartScreenTest, EachAdapterAndSwitchShowsItsSet) {
    struct Case {
        const char* name;
        std::uint8_t videoMode;
        std::vector<std::string> arguments;
        const char* fixture;
        bool grey;
        bool colourBlind = false;
    };
    const char* colour = "start_screen_colour.txt";
    const char* monochrome = "start_screen_monochrome.txt";
    const std::vector<Case> cases = {
        {"colour adapter", 3, {}, colour, false},
        {"/mono in lower case", 3, {"/mono"}, monochrome, false},
        {"an argument only beginning with /MONO", 3, {"/MONOX"}, colour, false},
        {"monochrome adapter", 7, {}, monochrome, false},
        {"monochrome adapter with /MONO", 7, {"/MONO"}, monochrome, false},
        {"/VGAMONO alone", 3, {"/VGAMONO"}, colour, true},
        {"/VGAMONO with /MONO", 3, {"/VGAMONO", "/MONO"}, monochrome, true},
        {"/CB: blue and orange for green and red", 3, {"/CB"}, colour, false, true},
        {"/cb in lower case", 3, {"/cb"}, colour, false, true},
        {"/CB with /VGAMONO: all grey", 3, {"/VGAMONO", "/CB"}, colour, true},
        {"/CB with /MONO", 3, {"/CB", "/MONO"}, monochrome, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.startVideoMode = c.videoMode;
        DrawStartScreen(c.arguments);
        ExpectMatchesFixture(ScreenDump(host), c.fixture);
        EXPECT_EQ(PaletteIsGrey(), c.grey);
        EXPECT_EQ(PaletteIsColourBlind(), c.colourBlind);
    }
    // Grey of the colour-blind palette: the blue as light as its own brightness.
    DrawStartScreen({"/VGAMONO", "/CB"});
    EXPECT_EQ(pc::machine().video.ColourOf(10), (pc::Rgb{39, 39, 39}));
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
