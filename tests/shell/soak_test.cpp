// Many whole shifts on the scripted host: random keys at random moments and speeds, and the
// scripted signalman at every speed. In invariant builds the game checks its rules after every key
// and pass; here every shift also checks the station at every moment the game waits, and that
// the program ends soundly with the screen it found.
#include <random>
#include <string>
#include <vector>

#include "console/video.h"
#include "pc/machine.h"
#include "shell/invariants.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/random_player.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr unsigned kRandomShiftsPerBlock = kUnderSanitizers ? 3 : 50;
constexpr unsigned kStrayShiftsPerBlock = kUnderSanitizers ? 2 : 10;

// How often the station is looked at while the game waits, in hundredths: often enough to see
// every tick at every speed.
constexpr std::uint64_t kCheckEvery = 7;

class Soak : public Fresh {
protected:
    struct Shift {
        PlayOutcome outcome;
        std::string broken;  // the first station rule seen broken while the game waited
    };

    // Plays one shift on a fresh host set up by the caller; answers the end of the shift.
    Shift Play(ScriptedHost& host) {
        ResetEverything(host);
        WriteText(1, 1, 0x1E, "shell prompt"_cp);
        const std::vector<std::string> screenBefore = Screen(host);
        Shift shift;
        AnswerShiftEnd(host);
        host.whenTimePasses = [&shift](ScriptedHost& h) {
            if (shift.broken.empty() && h.Elapsed() % kCheckEvery == 0) shift.broken = BrokenStationRule();
        };
        shift.outcome = testing::Play();
        if (shift.outcome.exited) {
            EXPECT_EQ(shift.outcome.exitCode, 0);
            EXPECT_EQ(Screen(host), screenBefore) << "the screen found at the start is back";
            EXPECT_FALSE(pc::machine().video.CursorHidden());
        }
        return shift;
    }

    static std::vector<std::string> Screen(const ScriptedHost& host) {
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(host.Row(r));
        return rows;
    }
};

// Each block of shifts is a test of its own, so that they run side by side.
class SoakBlock : public Soak, public ::testing::WithParamInterface<unsigned> {};
using SoakRandomKeys = SoakBlock;
using SoakSignalmanAmidStrays = SoakBlock;
class SoakSignalman : public Soak, public ::testing::WithParamInterface<int> {};

TEST_P(SoakRandomKeys, NeverBreakTheStation) {
    int ended = 0;
    for (unsigned seed = GetParam() * kRandomShiftsPerBlock + 1; seed <= (GetParam() + 1) * kRandomShiftsPerBlock;
         ++seed) {
        ScriptedHost host;
        host.timeLimit = 2 * kShiftHundredths;
        const bool mayEnd = seed % 3 == 0;
        RandomPlayer(host, seed, mayEnd).TypeShift();
        const Shift shift = Play(host);
        EXPECT_EQ(shift.broken, "") << "seed " << seed;
        if (shift.outcome.exited) ++ended;
    }
    // Shifts end by the clock, the quit question or the break key; one whose keys run out while a
    // command waits for more is over too.
    EXPECT_GT(ended, 0);
}
INSTANTIATE_TEST_SUITE_P(Blocks, SoakRandomKeys, ::testing::Range(0u, 6u));

TEST_P(SoakSignalman, BringsEveryTrainThrough) {
    const int speed = GetParam();
    ScriptedHost host;
    host.timeLimit = 2 * kShiftHundredths;
    Signalman signalman;
    signalman.WorkOn(host);
    host.Type(speed < 5 ? std::string(static_cast<std::size_t>(5 - speed), '+')
                        : std::string(static_cast<std::size_t>(speed - 5), '-'));
    const Shift shift = Play(host);
    EXPECT_EQ(shift.broken, "");
    EXPECT_TRUE(shift.outcome.exited);
    for (int i = 1; i <= kTrainCount; ++i) EXPECT_TRUE(game.trains[i].departed) << "train " << i;
}
INSTANTIATE_TEST_SUITE_P(EverySpeed, SoakSignalman, ::testing::Range(int{kFastestSpeed}, kSlowestSpeed + 1));

TEST_P(SoakSignalmanAmidStrays, KeepsTheStationSound) {
    for (unsigned seed = GetParam() * kStrayShiftsPerBlock + 1; seed <= (GetParam() + 1) * kStrayShiftsPerBlock;
         ++seed) {
        ScriptedHost host;
        host.timeLimit = 2 * kShiftHundredths;
        Signalman signalman;
        signalman.WorkOn(host);
        AddStrayKeys(host, seed, 200);
        const Shift shift = Play(host);
        EXPECT_EQ(shift.broken, "") << "seed " << seed;
        EXPECT_TRUE(shift.outcome.exited) << "seed " << seed;
    }
}
INSTANTIATE_TEST_SUITE_P(Blocks, SoakSignalmanAmidStrays, ::testing::Range(0u, 3u));

}  // namespace
}  // namespace semator::testing
