// Many whole shifts on the scripted host: random keys at random moments and speeds, and the
// scripted signalman at every speed. In invariant builds the game checks its rules after every key
// and pass; here every shift also checks the station at every moment the game waits, and that
// the program ends soundly with the screen it found.
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "console/video.h"
#include "pc/machine.h"
#include "shell/invariants.h"
#include "simulation/game_state.h"
#include "support/play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr unsigned kRandomShiftsPerBlock = kUnderSanitizers ? 3 : 50;
constexpr unsigned kStrayShiftsPerBlock = kUnderSanitizers ? 2 : 10;

// How often the station is looked at while the game waits, in hundredths: often enough to see
// every tick at every speed.
constexpr std::uint64_t kCheckEvery = 7;

// Enough virtual time for a shift at the slowest speed with every announcement.
constexpr std::uint64_t kShiftHundredths = 120000;

const char* const kCodes[] = {
    "ZRR3", "R3R2", "R2R1", "R1P1", "R2P2", "R3P3", "P3L1", "L1RL", "L1L2", "L3L4", "P1L4", "L4CC", "P2L2",
    "L2L3", "P1P1", "P2P2", "P3P3", "L4",   "L2",   "L1",   "R2",   "R3",   "ZRP3", "P3ZR", "ZRP2", "P2ZR",
    "ZRP1", "P1ZR", "P1CC", "CCP1", "P2CC", "CCP2", "P2RL", "RLP2", "P3RL", "RLP3", "P1",   "P2",   "P3",
    "CC",   "RL",   "ZR",   "rlp3", "X",    "",
};

// Random keys over a shift: the whole keyboard, operation codes (finished, cut short with Esc or
// Backspace), the speed keys, the pages, the quit question and now and then the break key.
class RandomPlayer {
public:
    RandomPlayer(ScriptedHost& host, unsigned seed, bool mayEnd) : host_(host), rng_(seed), mayEnd_(mayEnd) {}

    void TypeShift() {
        const std::uint64_t span = Below(kShiftHundredths);
        for (int speed = static_cast<int>(Below(10)); speed > 0; --speed) Key(Chance(50) ? '+' : '-');
        while (at_ < span) {
            Wait();
            Act();
        }
    }

private:
    std::uint64_t Below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

    void Key(HostKey key) { host_.TypeAt(at_, key); }
    void Key(char c) { Key(ScriptedHost::Char(static_cast<std::uint8_t>(c))); }
    void Keys(const std::string& keys) {
        for (char c : keys) {
            at_ += Below(30);
            Key(c);
        }
    }

    void Wait() {
        const unsigned kind = static_cast<unsigned>(Below(10));
        at_ += kind < 6 ? Below(20) : kind < 9 ? Below(600) : Below(8000);
    }

    void Act() {
        const unsigned what = static_cast<unsigned>(Below(100));
        if (what < 30) {
            // Any character code; the break key only where the shift may end.
            auto c = static_cast<std::uint8_t>(1 + Below(255));
            if (c == 3 && !mayEnd_) c = '!';
            Key(ScriptedHost::Char(c));
        } else if (what < 40) {
            Key(ScriptedHost::Scan(static_cast<std::uint8_t>(Below(256))));
        } else if (what < 70) {
            std::string entry = kCodes[Below(std::size(kCodes))];
            if (Chance(10)) entry.insert(Below(entry.size() + 1), 1, '\b');
            Keys(" " + entry + (Chance(10) ? "\x1b" : "\r"));
        } else if (what < 80) {
            Key("+-=_"[Below(4)]);
        } else if (what < 90) {
            Key("daD?/"[Below(5)]);
            at_ += Below(500);
            if (Chance(30)) Key(ScriptedHost::Scan(static_cast<std::uint8_t>(Below(256))));
            else Key(static_cast<char>('a' + Below(26)));
        } else if (what < 99) {
            Key('q');
            at_ += Below(300);
            const char* const answers = mayEnd_ ? "nNxyY\r" : "nNx";
            Key(answers[Below(mayEnd_ ? 6 : 3)]);
        } else if (mayEnd_) {
            Key(ScriptedHost::Char(3));
        }
    }

    ScriptedHost& host_;
    std::mt19937 rng_;
    bool mayEnd_;
    std::uint64_t at_ = 0;
};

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
        auto typed = host.whenIdle;
        host.whenIdle = [&shift, typed, answered = false](ScriptedHost& h) mutable {
            // Keys typed before the end-of-shift prompt shows are dropped: answer it once it is there.
            if (!answered && h.Row(25).rfind(CP852("Twoja zmiana"), 0) == 0) {
                h.Type("Qx");
                answered = true;
            }
            if (typed) typed(h);
        };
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
    for (unsigned seed = GetParam() * kRandomShiftsPerBlock + 1; seed <= (GetParam() + 1) * kRandomShiftsPerBlock; ++seed) {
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
    for (unsigned seed = GetParam() * kStrayShiftsPerBlock + 1; seed <= (GetParam() + 1) * kStrayShiftsPerBlock; ++seed) {
        ScriptedHost host;
        host.timeLimit = 2 * kShiftHundredths;
        Signalman signalman;
        signalman.WorkOn(host);
        // Now and then, before the signalman looks, a stray key: a page, the speed, a function key.
        const auto signalmanActs = host.whenIdle;
        host.whenIdle = [signalmanActs, rng = std::mt19937(seed)](ScriptedHost& h) mutable {
            if (h.KeysLeft() == 0 && rng() % 200 == 0) {
                const char* const strays[] = {"dx", "?x", "+", "-", "qn", " L4\x1b", "H"};
                h.TypeAfter(rng() % 300, strays[rng() % std::size(strays)]);
                return;
            }
            signalmanActs(h);
        };
        const Shift shift = Play(host);
        EXPECT_EQ(shift.broken, "") << "seed " << seed;
        EXPECT_TRUE(shift.outcome.exited) << "seed " << seed;
    }
}
INSTANTIATE_TEST_SUITE_P(Blocks, SoakSignalmanAmidStrays, ::testing::Range(0u, 3u));

}  // namespace
}  // namespace semator::testing
