// A replay taken over at a moment: the game stands exactly as in the recording at that moment,
// plays on from there with the live host's keys, and its own recording replays in step from its
// start to the end it reached.
#include <memory>
#include <variant>

#include "app/replays.h"
#include "display/said_messages.h"
#include "recording/recording.h"
#include "recording/watched_replay.h"
#include "shell/program.h"
#include "simulation/random.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

// What the game holds at a moment: the state the shift goes on from.
struct GameAtAMoment {
    GameState game;
    RandomState random;
    SaidMessages said;
    friend bool operator==(const GameAtAMoment&, const GameAtAMoment&) = default;
};
GameAtAMoment Now() { return {game, randomState, saidMessages}; }

// Asks the take-over at the first screen of the game time.
class AskAt : public ReplayViewer {
public:
    AskAt(TakeOverRequest& request, Tick clock) : request_(request), clock_(clock) {}
    void Show(const pc::VideoAdapter&, std::uint64_t) override {
        if (game.clock >= clock_) request_.asked = true;
    }
    void Reach(std::uint64_t) override {}

private:
    TakeOverRequest& request_;
    Tick clock_;
};

RecordingReader Reader(const std::vector<std::uint8_t>& bytes) {
    auto opened = RecordingReader::Open(bytes);
    return std::move(std::get<RecordingReader>(opened));
}

TEST(TakeOver, TheGameGoesOnFromTheRecordedStateAndItsRecordingVerifies) {
    // The original: the signalman's shift with a seed, the quit question asked once on the way.
    ScriptedHost original;
    Signalman signalman;
    signalman.WorkOn(original);
    original.TypeAfter(50000, "qn");
    const RecordedShift played = RecordShift(original, "TAKE1");
    ASSERT_TRUE(played.exited);
    for (const Tick at : {Tick{629}, Tick{780}, Tick{1100}, Tick{1449}}) {
        SCOPED_TRACE(at);
        RecordingReader recording = Reader(played.recording);
        ScriptedHost live;
        std::optional<GameAtAMoment> takenAt;
        std::uint64_t eventsBefore = 0;
        Signalman player;
        player.WorkOn(live);
        // A slower game from the take-over on: the live keys count.
        live.Type("--");
        live.whenIdle = [&, act = live.whenIdle](ScriptedHost& h) {
            if (!takenAt) {
                takenAt = Now();
                eventsBefore = recording.EventsRead();
            }
            act(h);
        };
        const TakeOverOutcome outcome = ReplayOrTakeOver(
            recording, [&](const std::function<int(Host&)>& program) { return program(live); },
            [&](Host&, TakeOverRequest& request) { return std::make_unique<AskAt>(request, at); });
        ASSERT_FALSE(outcome.outOfStep) << outcome.outOfStep->what;
        ASSERT_TRUE(outcome.continued.has_value());
        ASSERT_TRUE(takenAt.has_value());
        EXPECT_GE(takenAt->game.clock, at);
        EXPECT_TRUE(outcome.continued->practice);
        EXPECT_GT(game.clock, game.shiftEnd) << "played on to the end";
        const GameAtAMoment atTheEnd = Now();

        // The original recording at that moment: the same state, field for field.
        RecordingReader again = Reader(played.recording);
        ReplayHost replay(again, nullptr);
        // Up to the look for a key that follows as many of its events.
        WatchedReplay stop(replay, [&] {
            if (again.EventsRead() == eventsBefore) throw StopGame{};
        });
        EXPECT_THROW(RunProgram(stop, std::string("TAKE1")), StopGame);
        EXPECT_TRUE(Now() == *takenAt) << "the game state differs from the recording's at the take-over";

        // The shift taken over replays in step from its start, to the same end.
        const ReplayedShift replayed = ReplayShift(outcome.continued->recording);
        EXPECT_TRUE(replayed.inStep) << replayed.outOfStep;
        EXPECT_EQ(replayed.totalDelay, outcome.continued->totalDelay);
        EXPECT_TRUE(Now() == atTheEnd);
    }
}

}  // namespace
}  // namespace semator::testing
