#include "simulation/game_clock.h"
#include "console/timing.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "interlocking/station_refresh.h"
#include "pc/machine.h"
#include "shell/command_keys.h"
#include "shell/start_up.h"
#include "simulation/random.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/screen_dump.h"

namespace semator::testing {
namespace {

class GameClock : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        DrawStation();
    }
};

TEST_F(GameClock, WaitTickLastsUntilTheFirstReadingMoreThanNHundredthsAfterItsStart) {
    for (Word n : {Word{10}, Word{50}, Word{100}}) {
        const auto before = host.Elapsed();
        WaitTick(n, ServeKey);
        // From the start reading, one reading per hundredth until start + n + 1; the start
        // reading itself may be a hundredth after the last one.
        EXPECT_GE(host.Elapsed() - before, n + 1u) << n;
        EXPECT_LE(host.Elapsed() - before, n + 2u) << n;
        // Between its readings the wait idles until the very reading that ends it.
        EXPECT_EQ(host.lastIdleTarget, host.TimeOfDay()) << n;
    }
}

TEST_F(GameClock, WaitTickAcrossMidnightEndsAtTheFirstReadingAfterTheWrap) {
    ScriptedHost late(HundredthsOfDay(23, 59, 59, 95));
    ResetEverything(late);
    BuildTimetable();
    WaitTick(50, ServeKey);
    EXPECT_EQ(late.TimeOfDay(), static_cast<std::uint32_t>(HundredthsOfDay(0, 0, 0, 46)));
    EXPECT_EQ(late.lastIdleTarget, late.TimeOfDay());
}

TEST_F(GameClock, AKeyDuringTheWaitIsServedAtOnceAndDoesNotLengthenTheWait) {
    host.TypeAfter(5, "-");
    host.TypeAfter(6, "-");
    const auto before = host.Elapsed();
    WaitTick(50, ServeKey);
    EXPECT_EQ(game.speedLevel, 7);
    EXPECT_EQ(host.Elapsed() - before, 51u);
}

TEST_F(GameClock, AKeyServedDuringTheWaitIsFollowedByARefreshOfItsOwn) {
    // Train 1 (due 680) comes up to CC in the refresh that ends the key's service; the refresh
    // the wait adds right after shows it, before the wait goes on.
    game.clock = 600;
    RefreshStation();
    game.clock = 678;
    host.TypeAfter(5, "x");
    std::string holdingLine;
    host.whenTimePasses = [&](ScriptedHost& h) {
        if (h.KeysLeft() == 0 && holdingLine.empty()) holdingLine = RowText(h, 9, 1, 32);
    };
    WaitTick(50, ServeKey);
    EXPECT_EQ(game.trains[1].location, kBeforeCC);
    EXPECT_EQ(holdingLine, " CC│  3264│ Sanok" + std::string(15, ' '));
}

// A host that notes, whenever the program says it idles, whether keys still wait for it.
class IdleWatcher : public ScriptedHost {
public:
    void IdleUntil(std::uint32_t timeOfDay) override {
        ScriptedHost::IdleUntil(timeOfDay);
        if (pc::machine().dos.KeysWaiting() > 0) ++idlesWithKeysWaiting;
    }
    void KeysWaitInProgram() override { ++readingsAtWork; }
    unsigned idlesWithKeysWaiting = 0;
    unsigned readingsAtWork = 0;
};

TEST_F(GameClock, KeysTypedTogetherAreServedOneAfterTheOtherWithoutIdlingBetween) {
    IdleWatcher watcher;
    ResetEverything(watcher);
    BuildTimetable();
    watcher.Type("----");
    WaitTick(50, ServeKey);
    EXPECT_EQ(game.speedLevel, 9);
    EXPECT_EQ(watcher.idlesWithKeysWaiting, 0u);
    // The readings of the clock while keys wait tell the host that the program is at work.
    EXPECT_GE(watcher.readingsAtWork, 3u);
}

TEST_F(GameClock, ACommandLongerThanTheRestOfTheWaitEndsItAtTheNextCycle) {
    // The delay report is read for three seconds; the wait of half a second ends right after.
    host.TypeAfter(10, "D");
    host.TypeAfter(310, "x");
    const auto before = host.Elapsed();
    WaitTick(50, ServeKey);
    EXPECT_LE(host.Elapsed() - before, 312u);
    EXPECT_GE(host.Elapsed() - before, 310u);
}

TEST_F(GameClock, AdvanceClockWritesTheGameTimeIntoBothHeadingsKeepingTheirAttributes) {
    struct Case {
        Tick before;
        const char* shown;
    };
    const Case cases[] = {{628, "05:14"}, {629, "05:15"}, {719, "06:00"}, {1449, "12:05"}};
    for (const Case& c : cases) {
        game.clock = c.before;
        EXPECT_EQ(AdvanceClock(), ClockAdvance::kShiftGoesOn);
        EXPECT_EQ(ShownText(host, 23, 1, 5), c.shown);
        EXPECT_EQ(ShownText(host, 53, 1, 5), c.shown);
        EXPECT_EQ(host.AttrAt(23, 1), scheme.arrivalsHeadAttr);
        EXPECT_EQ(host.AttrAt(57, 1), scheme.departuresHeadAttr);
    }
}

TEST_F(GameClock, PastTheEndOfTheShiftOnlyTheClockMovesAndTheShiftIsOver) {
    game.clock = game.shiftEnd;
    const std::string screen = ScreenDump(host);
    const auto seed = randomState.seed;
    const auto elapsed = host.Elapsed();
    EXPECT_EQ(AdvanceClock(), ClockAdvance::kShiftOver);
    EXPECT_EQ(game.clock, game.shiftEnd + 1);
    EXPECT_EQ(ScreenDump(host), screen);
    EXPECT_EQ(randomState.seed, seed);
    EXPECT_EQ(host.Elapsed(), elapsed);
}

TEST_F(GameClock, TimeOfDayHasALeadingSpaceForHoursBelowTen) {
    ScriptedHost morning(HundredthsOfDay(9, 5, 3, 0));
    ResetEverything(morning);
    SelectColourScheme();
    ShowTimeOfDay();
    EXPECT_EQ(ShownText(morning, 70, 1, 8), " 9:05:03");
    EXPECT_EQ(morning.AttrAt(70, 1), scheme.timeOfDayAttr);
}

TEST_F(GameClock, SpeedGaugeIsBrightFromColumn68To78MinusTheSpeed) {
    for (Byte speed = 1; speed <= 10; ++speed) {
        game.speedLevel = speed;
        DrawSpeedGauge();
        for (int column = 68; column <= 79; ++column) {
            EXPECT_EQ(host.CharAt(column, 2), 254);
            const Byte attr = column <= 78 - speed ? 0x0A : 0x02;
            EXPECT_EQ(host.AttrAt(column, 2), attr) << "speed " << int{speed} << " column " << column;
        }
    }
}

}  // namespace
}  // namespace semator::testing
