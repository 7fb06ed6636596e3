#include "recording/paced_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "host/scripted_host.h"
#include "pc/video_adapter.h"

namespace semator::testing {
namespace {

class PacedReplay : public ::testing::Test {
protected:
    void SetUp() override {
        screen.sleepsWhenIdle = true;
        viewer.Attach(adapter);
    }
    // Real hundredths the viewer takes to let that much recording time pass.
    std::uint64_t RealTimeFor(std::uint64_t recorded) {
        const std::uint64_t before = screen.Elapsed();
        at += recorded;
        viewer.Reach(at);
        return screen.Elapsed() - before;
    }
    ScriptedHost screen;
    PacedViewer viewer{screen};
    pc::VideoAdapter adapter;
    std::uint64_t at = 0;
};

TEST_F(PacedReplay, TakesTheRecordingsTimeFromTheFirstScreenOn) {
    EXPECT_EQ(RealTimeFor(500), 0u) << "nothing to watch before the first screen";
    viewer.Show(adapter, at);
    EXPECT_NEAR(static_cast<double>(RealTimeFor(500)), 500, 2);
    EXPECT_NEAR(static_cast<double>(RealTimeFor(1)), 1, 2);
    EXPECT_EQ(RealTimeFor(0), 0u);
}

// Within a few per cent: the first look of a wait still runs at the pace before its keys.
#define EXPECT_ABOUT(real, expected) EXPECT_NEAR(static_cast<double>(real), expected, 3 + (expected) / 20.0)

TEST_F(PacedReplay, PlusAndMinusChangeThePace) {
    viewer.Show(adapter, at);
    screen.Type("+");
    EXPECT_ABOUT(RealTimeFor(1000), 500);
    screen.Type("==");
    EXPECT_ABOUT(RealTimeFor(4000), 500);
    screen.Type("---_");
    RealTimeFor(1);
    EXPECT_EQ(viewer.PaceEighths(), 4u);
    EXPECT_ABOUT(RealTimeFor(500), 1000);
    // A key in the middle of a wait changes the pace of the rest: 100 hundredths at half the
    // pace, the other 450 at the recording's own.
    screen.TypeAfter(100, "+");
    EXPECT_ABOUT(RealTimeFor(500), 550);
    for (int i = 0; i < 20; ++i) screen.Type("+");
    RealTimeFor(1);
    EXPECT_EQ(viewer.PaceEighths(), 512u) << "the fastest pace";
    for (int i = 0; i < 20; ++i) screen.Type("-");
    RealTimeFor(1);
    EXPECT_EQ(viewer.PaceEighths(), 1u) << "the slowest pace";
}

TEST_F(PacedReplay, QEscAndTheBreakKeyLeave) {
    for (const HostKey key :
         {ScriptedHost::Char('q'), ScriptedHost::Char('Q'), ScriptedHost::Char(27), ScriptedHost::Char(3)}) {
        viewer.Show(adapter, at);
        screen.TypeAfter(50, key);
        EXPECT_THROW(RealTimeFor(1000), ReplayLeft) << int{key.character};
        EXPECT_LT(screen.KeysLeft(), 1u);
    }
    // While the recording's time stands still (a game polling its clock, a screen shown again and
    // again), Q is still answered within some thousand events.
    for (const bool shows : {false, true}) {
        viewer.Show(adapter, at);
        screen.Type("q");
        int calls = 0;
        EXPECT_THROW(
            for (; calls < 100000; ++calls) {
                if (shows) viewer.Show(adapter, at);
                viewer.Reach(at);
            },
            ReplayLeft)
            << (shows ? "shown again" : "the clock read");
        EXPECT_LT(calls, 5000);
    }
    // Other keys do nothing.
    screen.Type("xA \r");
    EXPECT_NEAR(static_cast<double>(RealTimeFor(100)), 100, 2);
}

// With a take-over request, T asks it and the replay then hurries to the next look for a key;
// without one, T is an ordinary key.
TEST_F(PacedReplay, TAsksTheTakeOverWhereItCanBeAsked) {
    viewer.Show(adapter, at);
    screen.Type("tT");
    EXPECT_NEAR(static_cast<double>(RealTimeFor(100)), 100, 2) << "an ordinary key here";

    TakeOverRequest request;
    ScriptedHost other;
    other.sleepsWhenIdle = true;
    PacedViewer asking(other, &request, nullptr);
    asking.Show(adapter, 0);
    other.TypeAfter(30, "T");
    const std::uint64_t before = other.Elapsed();
    asking.Reach(1000);
    EXPECT_TRUE(request.asked);
    EXPECT_LT(other.Elapsed() - before, 40u) << "no more waiting once asked";
    asking.Reach(5000);
    EXPECT_LT(other.Elapsed() - before, 40u);
}

// Until its moment the replay takes no time; at the first screen of it, it stops for a key: T
// takes over, Q leaves, any other goes on watching at the recording's pace.
TEST_F(PacedReplay, RunsAtOnceToItsMomentAndStopsThereForAKey) {
    struct Case {
        char key;
        bool asked;
        bool leaves;
    };
    for (const Case c : {Case{'T', true, false}, Case{'q', false, true}, Case{'x', false, false}}) {
        SCOPED_TRACE(c.key);
        TakeOverRequest request;
        ScriptedHost stopping;
        stopping.sleepsWhenIdle = true;
        bool there = false;
        PacedViewer viewer(stopping, &request, [&there] { return there; });
        viewer.Show(adapter, 0);
        viewer.Reach(100000);
        EXPECT_EQ(stopping.Elapsed(), 0u) << "no waiting before the moment";
        there = true;
        stopping.TypeAfter(700, std::string(1, c.key));
        if (c.leaves) {
            EXPECT_THROW(viewer.Show(adapter, 100000), ReplayLeft);
            continue;
        }
        viewer.Show(adapter, 100000);
        EXPECT_EQ(stopping.Elapsed(), 700u) << "stopped until the key";
        EXPECT_EQ(request.asked, c.asked);
        viewer.Reach(100500);
        if (!c.asked) {
            EXPECT_NEAR(static_cast<double>(stopping.Elapsed()), 1200, 3) << "watching on at its pace";
        }
        // It stops once only.
        viewer.Show(adapter, 100500);
    }
}

}  // namespace
}  // namespace semator::testing
