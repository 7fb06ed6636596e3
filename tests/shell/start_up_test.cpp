#include "fixture.h"
#include "console/video.h"
#include "display/help_text.h"
#include "interlocking/segments.h"
#include "simulation/game_state.h"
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
        EXPECT_EQ(ShownText(h, 1, 1, 28), " Przyjazdy" + std::string(18, ' '));
        EXPECT_EQ(ShownText(h, 31, 1, 28), " Odjazdy" + std::string(20, ' '));
        EXPECT_EQ(ShownText(h, 1, 2, 28), CP852(" 05:40   3264  Cisna        "));
        throw StopGame{};
    };
    Play();
}

TEST_F(StartUp, GameTimeIsWrittenIntoBothHeadingsFromTheFirstTick) {
    host.whenIdle = [&](ScriptedHost& h) {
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

}  // namespace
}  // namespace semator::testing
