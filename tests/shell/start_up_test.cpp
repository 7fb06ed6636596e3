/*
 * Checks what a player finds when a shift starts, and what one pass of the main loop does. The
 * start-up tests set hooks on the scripted host and then run the whole program through Play; a
 * hook makes its checks at a chosen moment and throws StopGame to end the run. The one-pass tests
 * skip Play, prepare the station themselves and call MainLoopPass once.
 */
#include "shell/start_up.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/help_text.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

using StartUp = Fresh;

TEST_F(StartUp, ExactlyTheEightStartUpSegmentsAreSetBeforeTheFirstTick) {
    bool looked = false;
    host.whenIdle = [&](ScriptedHost&) {
        looked = true;
        EXPECT_EQ(game.clock, kShiftStart);
        for (int s = 1; s <= 22; ++s) {
            const bool expected = s == 1 || s == 4 || s == 8 || s == 12 || s == 13 || s == 16 || s == 17 || s == 18;
            EXPECT_EQ(game.segments[s], expected) << "segment " << s;
        }
        for (int m = 1; m <= 14; ++m) EXPECT_FALSE(game.movementReady[m]) << "movement " << m;
        throw StopGame{};
    };
    Play();
    // The checks above sit inside the hook, so without this the test would pass even if the game
    // never went idle.
    EXPECT_TRUE(looked);
}

TEST_F(StartUp, HelpSwitchEndsBeforeTheScreenIsTouched) {
    host.arguments = {"/MONO", "/?"};
    WriteText(1, 1, 0x1E, "before"_cp);
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(console.startScreen, nullptr);
    EXPECT_EQ(ShownText(host, 1, 1, 6), "before");
    EXPECT_EQ(host.AttrAt(1, 1), 0x1E);
    EXPECT_EQ(host.standardOutput.size(), 11u * 78u);
    EXPECT_EQ(game.trains[1].arrivalTime, 0);  // the timetable was never built
}

TEST_F(StartUp, FirstScreenShowsBoardsAndNoGameTimeBeforeTheFirstTick) {
    host.whenIdle = [&](ScriptedHost& h) {
        // The name is padded to the full 28 columns, so a game time already written at column 23
        // would fail the comparison.
        EXPECT_EQ(ShownText(h, 1, 1, 28), " Przyjazdy" + std::string(18, ' '));
        EXPECT_EQ(ShownText(h, 31, 1, 28), " Odjazdy" + std::string(20, ' '));
        EXPECT_EQ(ShownText(h, 1, 2, 28), CP852(" 05:40   3264  Cisna        "));
        throw StopGame{};
    };
    Play();
}

TEST_F(StartUp, GameTimeIsWrittenIntoBothHeadingsFromTheFirstTick) {
    host.whenIdle = [&](ScriptedHost& h) {
        // A tick is half a minute: two ticks after the 05:14 start the headings read 05:15.
        if (game.clock == kShiftStart + 2) {
            EXPECT_EQ(ShownText(h, 23, 1, 5), "05:15");
            EXPECT_EQ(ShownText(h, 53, 1, 5), "05:15");
            EXPECT_EQ(h.AttrAt(23, 1), 0x8F);  // the heading's own attribute stays
            EXPECT_EQ(h.AttrAt(53, 1), 0x8E);
            throw StopGame{};
        }
    };
    Play();
}

// One pass of the main loop on a started game.
class OneTick : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        DrawStation();
        OpenStation();
    }
};

TEST_F(OneTick, AKeyTypedWhileTheTrainsProgressIsServedAtTheEndOfThePass) {
    const Tick clock = game.clock;
    // The changed clock shows that the pass is already under way. The flag keeps the key to one
    // press, since the hook runs repeatedly and a second "+" would lower the level again, from 4
    // to 3.
    host.whenTimePasses = [&, typed = false](ScriptedHost& h) mutable {
        if (!typed && game.clock != clock) {
            h.Type("+");
            typed = true;
        }
    };
    MainLoopPass();
    EXPECT_EQ(game.speedLevel, 4);
}

TEST_F(OneTick, TheTimeOfDayIsDrawnBeforeTheTrainsProgress) {
    // Train 1 (due 680) has waited two minutes at 684: its announcement holds the pass for two
    // seconds after the time of day was drawn.
    game.clock = 683;
    MainLoopPass();
    const int shown = std::stoi(ShownText(host, 70, 1, 2)) * 3600 + std::stoi(ShownText(host, 73, 1, 2)) * 60 +
                      std::stoi(ShownText(host, 76, 1, 2));
    const int now = static_cast<int>(host.TimeOfDay() / 100);
    // Both times are cut to whole seconds, so the two-second hold may measure one to three; a time
    // drawn after the hold would give about 0.
    EXPECT_GE(now - shown, 1);
    EXPECT_LE(now - shown, 3);
}

}  // namespace
}  // namespace semator::testing
