/*
 * Hands single keys straight to ServeKey and checks what they change. The report, the quick
 * reference and the pause wait for a key inside that call, so their tests set host.whenIdle first;
 * it looks at the screen, types the closing key and removes itself. Afterwards the screen is
 * compared with what was there before.
 */
#include "shell/command_keys.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "interlocking/station_refresh.h"
#include "shell/start_up.h"
#include "simulation/game_clock.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class CommandKeys : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        DrawStation();
    }
};

// '+' lowers the level and '-' raises it, within 1 to 10, and '=' and '_' must act just like them.
TEST_F(CommandKeys, SpeedKeysStopAtTheirBounds) {
    struct Case {
        Byte before;
        Byte key;
        Byte after;
    };
    const Case cases[] = {
        {5, '+', 4}, {5, '=', 4},   {1, '+', 1},   {1, '=', 1}, {5, '-', 6},
        {5, '_', 6}, {10, '-', 10}, {10, '_', 10}, {2, '+', 1}, {9, '-', 10},
    };
    for (const Case& c : cases) {
        game.speedLevel = c.before;
        ServeKey(c.key);
        // int{} prints the level as a number, while the key is left to print as a character.
        EXPECT_EQ(game.speedLevel, c.after) << "key " << c.key << " from " << int{c.before};
    }
}

TEST_F(CommandKeys, KeysWithoutACommandOnlyRefreshTheStation) {
    // A refresh draws the holding lines: blank them first to see it happen.
    for (Byte key : {Byte{'H'}, Byte{0}, Byte{'X'}, Byte{'1'}, Byte{13}}) {
        // Written anew for each key, so that the text found below can't be left over from the key
        // before.
        WriteText(1, 8, 0x07, "xxxxx"_cp);
        const auto before = game;
        ServeKey(key);
        EXPECT_EQ(ShownText(host, 1, 8, 5), " ZR\xB3 ") << "key " << int{key};
        EXPECT_EQ(game.speedLevel, before.speedLevel);
        EXPECT_EQ(console.pushes, 0u);
    }
}

TEST_F(CommandKeys, DelayReportOpensOnAAndDAndRestoresTheScreen) {
    for (Byte key : {Byte{'A'}, Byte{'D'}}) {
        RefreshStation();
        // Row 1 is where the report's word is looked for below, so it is a row the report surely
        // overwrites.
        const std::string screenBefore = host.Row(13) + host.Row(1);
        bool sawReport = false;
        host.whenIdle = [&](ScriptedHost& h) {
            sawReport = ShownText(h, 30, 1, 9) == CP852("opóźniony");
            h.Type(ScriptedHost::Scan(72));  // a two-code key closes it and leaves nothing behind
            h.whenIdle = nullptr;
        };
        ServeKey(key);
        EXPECT_TRUE(sawReport);
        EXPECT_EQ(host.Row(13) + host.Row(1), screenBefore);
        // Both codes of the closing key must have been read; one left behind would reach the game
        // as another command.
        EXPECT_EQ(pc::machine().dos.KeysWaiting(), 0u);
        EXPECT_EQ(console.screenCopy, nullptr);
    }
}

TEST_F(CommandKeys, SlashAndQuestionMarkOpenTheQuickReference) {
    for (Byte key : {Byte{'/'}, Byte{'?'}}) {
        RefreshStation();
        const std::string before = host.Row(20);
        std::string heading;
        host.whenIdle = [&](ScriptedHost& h) {
            heading = ShownText(h, 1, 1, 14);
            h.Type("x");
            h.whenIdle = nullptr;
        };
        ServeKey(key);
        EXPECT_EQ(heading, " Kody operacji");
        EXPECT_EQ(host.Row(20), before);
    }
}

TEST_F(CommandKeys, PauseSaysSoOnTheBottomLineUntilAnyKeyAndGivesTheLineBack) {
    RefreshStation();
    // Text and attribute both differ from those of the pause line, so a line that isn't given back
    // shows up in either check.
    WriteText(1, 25, 0x4E, " what was on the bottom line"_cp);
    const std::string bottomBefore = host.Row(25);
    std::string shown;
    Byte attr = 0;
    host.whenIdle = [&](ScriptedHost& h) {
        shown = ShownText(h, 1, 25, 36);
        attr = h.AttrAt(1, 25);
        h.Type(ScriptedHost::Scan(59));  // a two-code key resumes and leaves nothing behind
        h.whenIdle = nullptr;
    };
    ServeKey('P');
    EXPECT_EQ(shown, CP852("Pauza - dowolny klawisz wznawia grę."));
    EXPECT_EQ(attr, 0x0B);
    EXPECT_EQ(host.Row(25), bottomBefore);
    EXPECT_EQ(host.AttrAt(1, 25), 0x4E);
    EXPECT_EQ(pc::machine().dos.KeysWaiting(), 0u);
    EXPECT_EQ(console.screenCopy, nullptr);
}

}  // namespace
}  // namespace semator::testing
