// Whole shifts recorded at the host's boundary and played back: the same screens, the same
// result, and a replay that goes out of step is caught where it does.
#include <variant>

#include "app/replays.h"
#include "recording/recording.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr std::size_t kLargestShift = 64 * 1024;

// A whole shift of the signalman at a speed, on a host that sleeps through idle waits as the
// terminal does or on one that makes the game poll its clock every hundredth.
RecordedShift SignalmanShift(int speed, bool sleeps, const std::optional<std::string>& seed = std::nullopt) {
    ScriptedHost host;
    host.sleepsWhenIdle = sleeps;
    host.timeLimit = 300000;
    host.arguments = {"/mono"};
    host.environment["PL"] = "mazovia";
    Signalman signalman;
    signalman.WorkOn(host);
    host.Type(speed < 5 ? std::string(static_cast<std::size_t>(5 - speed), '+')
                        : std::string(static_cast<std::size_t>(speed - 5), '-'));
    return RecordShift(host, seed);
}

TEST(RecordedShift, AReplayShowsTheSameGameAndGivesTheSameTotal) {
    for (bool sleeps : {true, false}) {
        for (int speed : {1, 5, 10}) {
            SCOPED_TRACE(::testing::Message() << "speed " << speed << (sleeps ? ", sleeping host" : ", polling host"));
            const RecordedShift played = SignalmanShift(speed, sleeps, "TATRY");
            ASSERT_TRUE(played.exited);
            EXPECT_GT(game.clock, game.shiftEnd);
            EXPECT_LE(played.recording.size(), kLargestShift);
            const ReplayedShift replayed = ReplayShift(played.recording);
            EXPECT_TRUE(replayed.inStep) << replayed.outOfStep;
            EXPECT_EQ(replayed.exitCode, played.exitCode);
            EXPECT_EQ(replayed.totalDelay, played.totalDelay);
            EXPECT_EQ(replayed.screen, played.screen);
            EXPECT_GT(game.clock, game.shiftEnd);
        }
    }
}

// A shift of every level is recorded with its switch, so its replay plays the same morning; a
// recording without the switch is of level 1.
TEST(RecordedShift, AShiftOfAnyLevelReplaysAtItsLevel) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ScriptedHost host;
        host.timeLimit = 300000;
        host.arguments = {"/LEVEL=" + std::to_string(level)};
        Signalman signalman;
        signalman.WorkOn(host);
        host.Type("++++");
        const RecordedShift played = RecordShift(host, "TATRY");
        ASSERT_TRUE(played.exited);
        EXPECT_EQ(played.result.lateRunningLevel, level);
        const ReplayedShift replayed = ReplayShift(played.recording);
        EXPECT_TRUE(replayed.inStep) << replayed.outOfStep;
        EXPECT_EQ(replayed.result.lateRunningLevel, level);
        EXPECT_EQ(replayed.totalDelay, played.totalDelay);
        for (int i = 1; i <= kTrainCount; ++i) {
            EXPECT_EQ(replayed.result.trains[i].arrivalTime, played.result.trains[i].arrivalTime) << i;
        }
    }
    EXPECT_EQ(ReplayShift(SignalmanShift(1, true, "TATRY").recording).result.lateRunningLevel, 1);
}

// The recording's events, and the same recording with some of them changed.
std::vector<Event> EventsOf(const std::vector<std::uint8_t>& recording, RecordingHeader& header) {
    auto opened = RecordingReader::Open(recording);
    RecordingReader& reader = std::get<RecordingReader>(opened);
    header = reader.Header();
    std::vector<Event> events;
    while (const Event* e = reader.Next()) events.push_back(*e);
    return events;
}

std::vector<std::uint8_t> Rewritten(const std::vector<Event>& events, const RecordingHeader& header) {
    RecordingWriter writer(header);
    for (const Event& e : events) EXPECT_TRUE(writer.Add(e));
    return writer.Finish();
}

// Notes the tick at each check of the screen, by the number of events read before it.
class TickNotes : public ReplayViewer {
public:
    explicit TickNotes(const RecordingReader& reader) : reader_(reader) {}
    void Show(const pc::VideoAdapter&, std::uint64_t) override { ticks.push_back({reader_.EventsRead(), game.clock}); }
    void Reach(std::uint64_t) override {}
    // The tick of the first check after the event.
    Tick CheckedAfter(std::uint64_t event) const {
        for (const auto& [read, tick] : ticks) {
            if (read > event) return tick;
        }
        return 0;
    }
    std::vector<std::pair<std::uint64_t, Tick>> ticks;

private:
    const RecordingReader& reader_;
};

TEST(RecordedShift, AReplayOutOfStepIsCaughtAtItsFirstWrongTick) {
    const RecordedShift played = SignalmanShift(5, true);
    RecordingHeader header;
    const std::vector<Event> events = EventsOf(played.recording, header);
    auto opened = RecordingReader::Open(played.recording);
    RecordingReader& reader = std::get<RecordingReader>(opened);
    TickNotes notes(reader);
    ASSERT_FALSE(ReplayRecording(reader, &notes).outOfStep);

    // A key of an operation code changed, half way through the shift.
    std::size_t changed = 0;
    for (std::size_t i = events.size() / 2; i < events.size(); ++i) {
        if (events[i].kind == EventKind::kKey && (events[i].value & 0xFF) == 'L') {
            changed = i;
            break;
        }
    }
    ASSERT_NE(changed, 0u);
    std::vector<Event> wrongKey = events;
    wrongKey[changed].value = (wrongKey[changed].value & 0xFF00) | 'R';
    const ReplayedShift replayed = ReplayShift(Rewritten(wrongKey, header));
    EXPECT_FALSE(replayed.inStep);
    const Tick tick = notes.CheckedAfter(changed);
    EXPECT_NE(replayed.outOfStep.find("at tick " + std::to_string(tick) + " "), std::string::npos)
        << replayed.outOfStep;
    EXPECT_EQ(replayed.result.clock, tick) << "the result holds the clock where the replay parted";

    // A check of the screen that does not match, later on.
    std::size_t check = 0;
    for (std::size_t i = events.size() * 3 / 4; i < events.size(); ++i) {
        if (events[i].kind == EventKind::kScreen) {
            check = i;
            break;
        }
    }
    ASSERT_NE(check, 0u);
    std::vector<Event> wrongScreen = events;
    wrongScreen[check].value ^= 1;
    const ReplayedShift unlike = ReplayShift(Rewritten(wrongScreen, header));
    EXPECT_NE(unlike.outOfStep.find("at tick " + std::to_string(notes.CheckedAfter(check - 1)) + " "),
              std::string::npos)
        << unlike.outOfStep;
    EXPECT_NE(unlike.outOfStep.find("the screen differs"), std::string::npos) << unlike.outOfStep;

    // Another seed: the late running differs at the first train it postpones.
    RecordingHeader otherSeed = header;
    otherSeed.seedCode = "OTHER";
    const ReplayedShift seeded = ReplayShift(Rewritten(events, otherSeed));
    EXPECT_FALSE(seeded.inStep);
    EXPECT_NE(seeded.outOfStep.find("out of step at tick"), std::string::npos) << seeded.outOfStep;

    // Half a recording: the game goes on where it ends.
    std::vector<Event> half(events.begin(), events.begin() + static_cast<long>(events.size() / 2));
    const ReplayedShift cut = ReplayShift(Rewritten(half, header));
    EXPECT_TRUE(cut.ranOut) << cut.outOfStep;
    EXPECT_NE(cut.outOfStep.find("after the recording's end"), std::string::npos) << cut.outOfStep;

    // One event too many: the recording goes on where the game ended.
    std::vector<Event> longer = events;
    longer.push_back(Event(EventKind::kNoKey));
    const ReplayedShift more = ReplayShift(Rewritten(longer, header));
    EXPECT_FALSE(more.inStep);
    EXPECT_NE(more.outOfStep.find("the game ended where the recording has"), std::string::npos) << more.outOfStep;

    // The clock read where the recording has a key.
    std::vector<Event> swapped = events;
    for (std::size_t i = 1; i < swapped.size(); ++i) {
        if (swapped[i].kind == EventKind::kKey && swapped[i - 1].kind == EventKind::kClock) {
            std::swap(swapped[i], swapped[i - 1]);
            break;
        }
    }
    const ReplayedShift misplaced = ReplayShift(Rewritten(swapped, header));
    EXPECT_NE(misplaced.outOfStep.find("read the clock where the recording has the key"), std::string::npos)
        << misplaced.outOfStep;
}

TEST(RecordedShift, EverythingTheGameReadsIsInTheRecording) {
    const RecordedShift played = SignalmanShift(5, true);
    RecordingHeader header;
    const std::vector<Event> events = EventsOf(played.recording, header);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], Event(EventKind::kVideoMode, 3));
    bool codePage = false, variable = false, arguments = false;
    for (const Event& e : events) {
        codePage = codePage || (e.kind == EventKind::kCodePage && e.value == 852);
        variable = variable || (e.kind == EventKind::kEnvironment && e.name == "PL" && e.text == "mazovia");
        arguments = arguments || (e.kind == EventKind::kArguments && e.list == std::vector<std::string>{"/mono"});
    }
    EXPECT_TRUE(codePage);
    EXPECT_TRUE(variable);
    EXPECT_TRUE(arguments);
}

}  // namespace
}  // namespace semator::testing
