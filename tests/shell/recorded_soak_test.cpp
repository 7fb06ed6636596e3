// Many whole shifts recorded and replayed: random keys at random moments and speeds, and the
// scripted signalman at every speed with stray keys. Not one may go out of step.
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/random_player.h"
#include "support/recorded_play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr unsigned kRandomBlocks = 20;
constexpr unsigned kRandomShiftsPerBlock = kUnderSanitizers ? 2 : 50;
constexpr unsigned kSignalmanBlocks = 10;
constexpr unsigned kSignalmanShiftsPerBlock = kUnderSanitizers ? 1 : 10;

// The set-ups a shift may meet: switches, the variable PL, a monochrome adapter, a start just
// before midnight, a seed, and a host that sleeps through waits or one that is polled.
void VaryTheSetUp(ScriptedHost& host, unsigned n) {
    if (n % 5 == 1) host.arguments.push_back("/MONO");
    if (n % 7 == 2) host.environment["PL"] = "npl";
    if (n % 11 == 3) host.startVideoMode = 7;
    host.sleepsWhenIdle = n % 2 == 0;
}

ScriptedHost HostFor(unsigned n) {
    ScriptedHost host(n % 13 == 4 ? kHundredthsPerDay - 9000 : 8 * 360000);
    host.timeLimit = 2 * kShiftHundredths;
    VaryTheSetUp(host, n);
    return host;
}

std::optional<std::string> SeedFor(unsigned n) {
    return n % 3 == 0 ? std::optional<std::string>("S" + std::to_string(n)) : std::nullopt;
}

// Replays the shift and says what went wrong, if anything.
std::string OutOfStep(const RecordedShift& played) {
    const ReplayedShift replayed = ReplayShift(played.recording);
    if (played.exited) {
        if (!replayed.inStep) return replayed.outOfStep;
        if (replayed.exitCode != played.exitCode) return "another exit code";
        if (replayed.totalDelay != played.totalDelay) return "another total";
    } else if (!replayed.ranOut) {
        // A script that ran out ends the recording there: the replay may only run out with it.
        return replayed.inStep ? "the replay ended before the recording" : replayed.outOfStep;
    }
    if (replayed.screen != played.screen) return "another last screen";
    return "";
}

class RecordedSoakRandom : public Fresh, public ::testing::WithParamInterface<unsigned> {};
class RecordedSoakSignalman : public Fresh, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RecordedSoakRandom, EveryShiftReplaysInStep) {
    int outOfStep = 0;
    for (unsigned n = GetParam() * kRandomShiftsPerBlock + 1; n <= (GetParam() + 1) * kRandomShiftsPerBlock; ++n) {
        ScriptedHost host = HostFor(n);
        RandomPlayer(host, n, n % 3 == 0).TypeShift();
        AnswerShiftEnd(host);
        const RecordedShift played = RecordShift(host, SeedFor(n));
        const std::string wrong = OutOfStep(played);
        EXPECT_EQ(wrong, "") << "shift " << n;
        if (!wrong.empty()) ++outOfStep;
    }
    EXPECT_EQ(outOfStep, 0);
}
INSTANTIATE_TEST_SUITE_P(Blocks, RecordedSoakRandom, ::testing::Range(0u, kRandomBlocks));

TEST_P(RecordedSoakSignalman, EveryShiftReplaysInStep) {
    for (unsigned k = 0; k < kSignalmanShiftsPerBlock; ++k) {
        const unsigned n = GetParam() * kSignalmanShiftsPerBlock + k;
        ScriptedHost host = HostFor(n);
        Signalman signalman;
        signalman.WorkOn(host);
        AddStrayKeys(host, n, 300);
        // Every speed from the start.
        const int speed = static_cast<int>(n % 10) + 1;
        host.Type(speed < 5 ? std::string(static_cast<std::size_t>(5 - speed), '+')
                            : std::string(static_cast<std::size_t>(speed - 5), '-'));
        const RecordedShift played = RecordShift(host, SeedFor(n));
        EXPECT_TRUE(played.exited) << "shift " << n;
        EXPECT_LE(played.recording.size(), 64u * 1024) << "shift " << n;
        EXPECT_EQ(OutOfStep(played), "") << "shift " << n;
    }
}
INSTANTIATE_TEST_SUITE_P(Blocks, RecordedSoakSignalman, ::testing::Range(0u, kSignalmanBlocks));

}  // namespace
}  // namespace semator::testing
