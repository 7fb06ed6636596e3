/*
 * Checks the host that plays typed keys from a script on a clock of its own, counted in hundredths
 * of a second. Readings and waits move that clock, and a script with nothing left to give ends by
 * throwing ScriptEnded.
 */
#include <vector>

#include "host/scripted_host.h"
#include "pc/video_adapter.h"

#include <gtest/gtest.h>

namespace semator::testing {
namespace {

TEST(ScriptedHost, TimeMovesOnlyWhenAReadingWouldRepeat) {
    ScriptedHost host(1000);
    EXPECT_EQ(host.ReadClock(), 1000u);
    EXPECT_EQ(host.ReadClock(), 1001u);
    EXPECT_EQ(host.ReadClock(), 1002u);
    // The first reading gives the start itself and only the two repeats moved time on, hence 2 and
    // not 3.
    EXPECT_EQ(host.Elapsed(), 2u);
}

TEST(ScriptedHost, TheTimeOfDayWrapsAtMidnight) {
    ScriptedHost host(kHundredthsPerDay - 2);
    const std::vector<std::uint32_t> expected = {kHundredthsPerDay - 2, kHundredthsPerDay - 1, 0, 1};
    for (std::uint32_t reading : expected) EXPECT_EQ(host.ReadClock(), reading);
}

TEST(ScriptedHost, KeysComeInTheScriptedOrderWhenTheirTimeHasCome) {
    ScriptedHost host;
    host.TypeAt(100, "a");
    host.TypeAt(50, "b");  // scripted after "a", so it cannot come before it
    EXPECT_FALSE(host.PollKey());
    host.WaitForKey();
    EXPECT_EQ(host.Elapsed(), 100u);
    EXPECT_EQ(host.PollKey(), ScriptedHost::Char('a'));
    // Due at 50 but queued behind "a", it comes at 100 without another wait.
    EXPECT_EQ(host.PollKey(), ScriptedHost::Char('b'));
    EXPECT_FALSE(host.PollKey());
}

TEST(ScriptedHost, WaitingWithNoKeyLeftEndsTheScript) {
    ScriptedHost host;
    EXPECT_THROW(host.WaitForKey(), ScriptEnded);
}

TEST(ScriptedHost, TimeBeyondItsLimitEndsTheScript) {
    ScriptedHost host;
    // Four readings, at 0, 1, 2 and 3 elapsed, stay within the limit; the fifth would need 4.
    host.timeLimit = 3;
    host.ReadClock();
    host.ReadClock();
    host.ReadClock();
    host.ReadClock();
    EXPECT_THROW(host.ReadClock(), ScriptEnded);
}

TEST(ScriptedHost, ShowsTheDisplayedPageOfTheAdapter) {
    ScriptedHost host;
    pc::VideoAdapter video;
    host.Attach(video);
    video.Store(0xB8000 + 160 + 4, 'R');
    video.Store(0xB8000 + 160 + 5, 0x4E);
    // 160 bytes make a row and 2 a cell, so offset 164 is column 3 of row 2 counted from one.
    EXPECT_EQ(host.CharAt(3, 2), 'R');
    EXPECT_EQ(host.AttrAt(3, 2), 0x4E);
    EXPECT_EQ(host.Row(2)[2], 'R');
}

}  // namespace
}  // namespace semator::testing
