// Where a recorded shift went wrong: the last moment from which its least delay could still be
// reached, found from the recording; the replay taken over there, with the best plan typed from
// there on, ends with exactly that least.
#include <memory>

#include "app/replays.h"
#include "coach/hint.h"
#include "recording/recording.h"
#include "simulation/shift_seed.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/plan_at_the_keys.h"
#include "support/play.h"
#include "support/recorded_play.h"

namespace semator::testing {
namespace {

RecordingReader Reader(const std::vector<std::uint8_t>& bytes) {
    auto opened = RecordingReader::Open(bytes);
    return std::move(std::get<RecordingReader>(opened));
}

// Asks nothing of the replay: the take-over is asked where it went wrong.
class Unseen : public ReplayViewer {
public:
    void Show(const pc::VideoAdapter&, std::uint64_t) override {}
    void Reach(std::uint64_t) override {}
};

TEST(WentWrong, TheLastMomentTheLeastWasReachableIsFoundAndTakingOverThereReachesIt) {
    struct Case {
        std::string seed;
        Byte level;
    };
    for (const auto& [seed, level] : {Case{"WRONG1", 1}, Case{"WRONG2", 1}, Case{"WRONG3", 5}}) {
        SCOPED_TRACE(seed);
        // A shift left alone: some moment lets a train's way pass.
        ScriptedHost idle;
        idle.arguments = {"/LEVEL=" + std::to_string(level)};
        AnswerShiftEnd(idle);
        const RecordedShift played = RecordShift(idle, seed);
        ASSERT_TRUE(played.exited);
        const std::optional<WentWrongInRecording> wrong = WhereItWentWrong(Reader(played.recording));
        ASSERT_TRUE(wrong.has_value());
        EXPECT_LT(wrong->wrong.leastBefore, wrong->wrong.leastAfter);
        EXPECT_EQ(wrong->wrong.leastBefore, FindPar(FactsOfTheSeed(SeedValueOf(seed), level)).minutes)
            << "nothing went wrong before: the least is the shift's par";
        EXPECT_NE(wrong->wrong.train, kNoTrain);
        EXPECT_GT(wrong->wrong.trainMinutes, 0);

        // Taken over there, the best plan from there typed at the keys.
        RecordingReader recording = Reader(played.recording);
        ScriptedHost live;
        std::unique_ptr<PlanAtTheKeys> plan;
        TakeOverRequest* asked = nullptr;
        const TakeOverOutcome outcome = ReplayOrTakeOver(
            recording,
            [&](const std::function<int(Host&)>& program) {
                live.whenIdle = [&](ScriptedHost& h) {
                    if (pc::machine().dos.Resident() == nullptr && plan) pc::machine().dos.SetResident(plan.get());
                    if (game.clock > game.shiftEnd && h.Row(24).rfind(GameText(TextId::TotalDelay).Bytes(), 0) == 0 &&
                        h.KeysLeft() == 0) {
                        h.Type("x");
                    }
                };
                return program(live);
            },
            [&](Host&, TakeOverRequest& request) {
                asked = &request;
                return std::make_unique<Unseen>();
            },
            [&] {
                if (plan || !(Moment{game.clock, trainWaitedFor} == wrong->at)) return;
                const Par par = FindParFrom(wrong->facts, ThisMoment(wrong->facts));
                EXPECT_EQ(par.minutes, wrong->wrong.leastBefore);
                plan = std::make_unique<PlanAtTheKeys>(par.plan);
                asked->asked = true;
            });
        ASSERT_FALSE(outcome.outOfStep) << outcome.outOfStep->what;
        ASSERT_TRUE(outcome.continued.has_value());
        EXPECT_EQ(outcome.continued->totalDelay, wrong->wrong.leastBefore);
        EXPECT_TRUE(plan->missed.empty());
    }
}

}  // namespace
}  // namespace semator::testing
