// Whole shifts with a seed: the late running depends on the code alone, not on the player.
#include <set>
#include <string>
#include <vector>

#include "simulation/late_running.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

constexpr int kCodesPerBlock = kUnderSanitizers ? 2 : 100;
constexpr int kBlocks = 10;

// Each postponement of a shift: the tick, the train and its new arrival time.
struct Postponement {
    Tick clock;
    int train;
    Tick arrival;
    friend auto operator<=>(const Postponement&, const Postponement&) = default;
};

class SeededShift : public Fresh {
protected:
    // Plays a shift with the seed of the code on the host (set up by the caller) until the game
    // ends or waits at the end of the shift; the postponements it met.
    static std::vector<Postponement> Postponements(ScriptedHost& host, const std::string& code) {
        ResetEverything(host);
        randomState.shiftSeed = SeedValueOf(code);
        std::vector<Postponement> met;
        std::vector<Tick> seen;
        host.whenTimePasses = [&met, &seen](ScriptedHost&) {
            if (seen.empty()) {
                for (const TrainRecord& t : game.trains) seen.push_back(t.arrivalTime);
                return;
            }
            for (int i = 1; i <= kTrainCount; ++i) {
                Tick& before = seen[static_cast<std::size_t>(i - 1)];
                if (game.trains[i].arrivalTime != before) {
                    before = game.trains[i].arrivalTime;
                    met.push_back({game.clock, i, before});
                }
            }
        };
        host.timeLimit = 300000;
        Play();
        EXPECT_GT(game.clock, game.shiftEnd) << code << ": the shift ran to its end";
        return met;
    }

    // The postponements met by the signalman at the fastest speed, in the morning, with a stray key of
    // his own now and then (every so many idle looks).
    static std::vector<Postponement> BusyPostponements(const std::string& code, std::vector<std::string> arguments,
                                                       int strayEvery) {
        ScriptedHost busy(8 * 360000);
        busy.arguments = std::move(arguments);
        Signalman signalman;
        signalman.WorkOn(busy);
        const auto signalmanActs = busy.whenIdle;
        busy.whenIdle = [signalmanActs, strayEvery, strays = 0](ScriptedHost& h) mutable {
            if (h.KeysLeft() == 0 && ++strays % strayEvery == 0) h.Type("d ");
            signalmanActs(h);
        };
        busy.Type("++++");
        return Postponements(busy, code);
    }
};

class SeededShiftBlock : public SeededShift, public ::testing::WithParamInterface<int> {};

TEST_P(SeededShiftBlock, TwoVeryDifferentPlayersMeetTheSamePostponements) {
    std::set<std::vector<Postponement>> different;
    for (int n = GetParam() * kCodesPerBlock; n < (GetParam() + 1) * kCodesPerBlock; ++n) {
        const std::string code = "P" + std::to_string(n);
        // Nobody at the keys, at the slowest speed, across midnight.
        ScriptedHost idle(kHundredthsPerDay - 30000);
        idle.Type("-----");
        const std::vector<Postponement> idleMet = Postponements(idle, code);
        const std::vector<Postponement> busyMet = BusyPostponements(code, {}, 97);
        EXPECT_EQ(idleMet, busyMet) << code;
        different.insert(idleMet);
    }
    // Different codes give different shifts.
    EXPECT_GT(different.size(), static_cast<std::size_t>(kCodesPerBlock * 9 / 10));
}
INSTANTIATE_TEST_SUITE_P(Codes, SeededShiftBlock, ::testing::Range(0, kBlocks));

// At every level the morning is the seed's and the level's alone: nobody at the keys and a busy
// signalman meet the same postponements, and the shift ends with the arrival times the seed gives
// in thought at that level; another level gives another morning.
class SeededShiftAtALevel : public SeededShift, public ::testing::WithParamInterface<int> {};

TEST_P(SeededShiftAtALevel, TwoVeryDifferentPlayersMeetTheSamePostponements) {
    const auto level = static_cast<Byte>(GetParam());
    const std::string levelSwitch = "/level=" + std::to_string(level);
    int differentFromLevelOne = 0;
    const int codes = kUnderSanitizers ? 1 : 12;
    for (int n = 0; n < codes; ++n) {
        const std::string code = "L" + std::to_string(n);
        ScriptedHost idle(kHundredthsPerDay - 30000);
        idle.arguments = {levelSwitch};
        idle.Type("-----");
        const std::vector<Postponement> idleMet = Postponements(idle, code);
        OneBased<Tick, 1, kTrainCount> ended{};
        for (int i = 1; i <= kTrainCount; ++i) ended[i] = game.trains[i].arrivalTime;
        EXPECT_EQ(ended, ArrivalTimesOfTheSeed(SeedValueOf(code), level)) << code;
        if (ended != ArrivalTimesOfTheSeed(SeedValueOf(code), 1)) ++differentFromLevelOne;

        EXPECT_EQ(BusyPostponements(code, {"/EN", levelSwitch}, 89), idleMet) << code;
    }
    EXPECT_EQ(differentFromLevelOne, codes);
}
INSTANTIATE_TEST_SUITE_P(Levels, SeededShiftAtALevel, ::testing::Range(2, kMostLateRunningLevel + 1));

}  // namespace
}  // namespace semator::testing
