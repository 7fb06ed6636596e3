// Whole shifts against their golden logs (tests/data/shift_*.log): every tick of the clock, the
// late running, the trains' progress, the station and the messages, as the scripted host's
// deterministic clock makes them. A rule of the tick that changes shows in the diff, at its tick.
// SEMATOR_WRITE_FIXTURES=1 rewrites the logs (see screen_dump.h).
#include "support/shift_log.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "support/fixture.h"
#include "support/fixture_file.h"
#include "support/play.h"
#include "support/random_player.h"
#include "support/screen_dump.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

struct GoldenShift {
    const char* name;  // the log is tests/data/shift_<name>.log
    std::uint32_t startTimeOfDay;
    enum Player { kIdle, kSignalman, kRandomKeys } player;
    int speed;                       // 1 fastest .. 10 slowest
    unsigned seed = 0;               // of the random keys
    const char* seedCode = nullptr;  // the shift's code (/SEED), or the time of day
};

constexpr std::uint32_t kMorning = 8 * 360000;

const GoldenShift kShifts[] = {
    {"signalman_speed1", kMorning, GoldenShift::kSignalman, 1},
    {"signalman_speed5", kMorning, GoldenShift::kSignalman, 5},
    {"signalman_speed10", kMorning, GoldenShift::kSignalman, 10},
    {"idle", kMorning, GoldenShift::kIdle, 5},
    {"random_keys_1", kMorning, GoldenShift::kRandomKeys, 5, 11},
    {"random_keys_2", kMorning, GoldenShift::kRandomKeys, 5, 29},
    {"signalman_before_midnight", kHundredthsPerDay - 6000, GoldenShift::kSignalman, 5},
    // The late running of a shift's code: the same on every run, whenever it is played.
    {"signalman_seeded", kMorning, GoldenShift::kSignalman, 5, 0, "SEMATOR"},
};

// Test names and messages show a shift by its name.
void PrintTo(const GoldenShift& shift, std::ostream* os) { *os << shift.name; }

std::string SpeedKeys(int speed) {
    return speed < 5 ? std::string(static_cast<std::size_t>(5 - speed), '+')
                     : std::string(static_cast<std::size_t>(speed - 5), '-');
}

class ShiftLogs : public Fresh, public ::testing::WithParamInterface<GoldenShift> {};

TEST_P(ShiftLogs, MatchTheGoldenLog) {
    const GoldenShift& shift = GetParam();
    ScriptedHost scripted(shift.startTimeOfDay);
    scripted.timeLimit = 2 * kShiftHundredths;
    ResetEverything(scripted);
    if (shift.seedCode != nullptr) randomState.shiftSeed = SeedValueOf(shift.seedCode);
    Signalman signalman;
    switch (shift.player) {
        case GoldenShift::kIdle: scripted.Type(SpeedKeys(shift.speed)); break;
        case GoldenShift::kSignalman:
            signalman.WorkOn(scripted);
            scripted.Type(SpeedKeys(shift.speed));
            break;
        case GoldenShift::kRandomKeys: RandomPlayer(scripted, shift.seed, false).TypeShift(); break;
    }
    if (shift.player != GoldenShift::kSignalman) AnswerShiftEnd(scripted);
    ShiftLog log;
    log.Watch(scripted);
    const PlayOutcome outcome = Play();
    log.Finish(scripted, outcome.exited, outcome.exitCode);
    ResetEverything(host);
    EXPECT_TRUE(outcome.exited);
    ExpectMatchesFixture(log.Text(), std::string("shift_") + shift.name + ".log");
}

INSTANTIATE_TEST_SUITE_P(Shifts, ShiftLogs, ::testing::ValuesIn(kShifts),
                         [](const ::testing::TestParamInfo<GoldenShift>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace semator::testing
