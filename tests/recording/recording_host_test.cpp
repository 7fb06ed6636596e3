/*
 * Wraps a counting scripted host in a recorder, makes each kind of call on the recorder, and
 * checks that the inner host received it or supplied the answer. The event count at the end shows
 * which calls were recorded.
 */
#include "recording/recording_host.h"

#include <gtest/gtest.h>

#include "host/scripted_host.h"
#include "pc/video_adapter.h"

namespace semator::testing {
namespace {

// A scripted host that counts what it is told beyond what the program reads.
class CountingHost : public ScriptedHost {
public:
    void KeysWaitInProgram() override { ++keysWaiting; }
    void ServesNoKeysUntil(std::uint32_t timeOfDay) override { noKeysUntil = timeOfDay; }
    void IdleUntil(std::uint32_t timeOfDay) override {
        ++idled;
        // Still runs the scripted wait, so counting does not replace the base behaviour.
        ScriptedHost::IdleUntil(timeOfDay);
    }
    int keysWaiting = 0;
    int idled = 0;
    // Empty until told, so a missing call differs from a time of 0.
    std::optional<std::uint32_t> noKeysUntil;
};

TEST(RecordingHost, PassesOnWhatTheProgramTellsItsHost) {
    CountingHost inner;
    RecordingHost recorder(inner, {});
    pc::VideoAdapter adapter;
    recorder.Attach(adapter);
    EXPECT_EQ(inner.CharAt(1, 1), adapter.ShownChar(1, 1)) << "the host it wraps shows the same adapter";
    recorder.KeysWaitInProgram();
    recorder.ServesNoKeysUntil(100);
    recorder.IdleUntil(100);
    EXPECT_EQ(inner.keysWaiting, 1);
    EXPECT_EQ(inner.noKeysUntil, 100u);
    EXPECT_EQ(inner.idled, 1);
    inner.Type("a");
    inner.environment["PL"] = "npl";
    EXPECT_EQ(recorder.PollKey(), ScriptedHost::Char('a'));
    EXPECT_EQ(recorder.Environment("PL"), "npl");
    EXPECT_EQ(recorder.ReadClock(), inner.TimeOfDay());
    // The three notices sent earlier, keys waiting, no keys until and idle until, reach the inner
    // host but add no event.
    EXPECT_EQ(recorder.Events(), 4u) << "the check of the screen, the key, the variable and the clock";
}

}  // namespace
}  // namespace semator::testing
