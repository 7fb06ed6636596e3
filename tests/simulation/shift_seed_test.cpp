/*
 * Checks the codes that seed a shift and the late running drawn from them. A given code is
 * accepted in upper case or refused; SeedValueOf turns a code into a number, which goes into
 * randomState.shiftSeed before the clock runs. The fixture plays a whole shift through
 * AdvanceClock and reads late running off the arrival times left in game.trains. Two runs with one
 * code must agree, and over many codes about one train in five must be postponed.
 */
#include <cmath>
#include <random>
#include <set>
#include <string>

#include "simulation/game_clock.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

TEST(SeedCode, IsOneToTwelveLettersAndDigitsShownInUpperCase) {
    struct Case {
        const char* given;
        const char* shown;  // nullptr: refused
    };
    const Case cases[] = {
        {"abc123", "ABC123"},
        {"Z", "Z"},
        {"7", "7"},
        {"tatry2025XY", "TATRY2025XY"},
        {"abcdefghijkl", "ABCDEFGHIJKL"},
        {"", nullptr},
        {"abcdefghijklm", nullptr},
        {"ab-c", nullptr},
        {"ab c", nullptr},
        {"ąb", nullptr},
        {"a/b", nullptr},
        {"x=1", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> code = SeedCodeOf(c.given);
        if (c.shown == nullptr) {
            EXPECT_FALSE(code) << c.given;
        } else {
            // No accepted code holds parentheses, so an unexpected refusal shows as a mismatch
            // instead of reading an empty optional.
            EXPECT_EQ(code.value_or("(refused)"), c.shown) << c.given;
        }
    }
}

TEST(SeedCode, OfTheDayIsTheDateInEightDigits) {
    EXPECT_EQ(DailySeedCode(2025, 3, 7), "20250307");
    EXPECT_EQ(DailySeedCode(1999, 12, 31), "19991231");
    // Zero padding (March 7 gives 0307) keeps the length at eight, so the code passes SeedCodeOf
    // unchanged.
    EXPECT_EQ(SeedCodeOf(DailySeedCode(2025, 3, 7)), "20250307");
}

TEST(SeedCode, EveryCodeHasASeedOfItsOwn) {
    std::set<std::uint64_t> seeds;
    int codes = 0;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = '0'; b <= '9'; ++b) {
            seeds.insert(SeedValueOf(std::string{a, b}));
            seeds.insert(SeedValueOf(std::string{b, a}));
            codes += 2;
        }
    }
    EXPECT_EQ(static_cast<int>(seeds.size()), codes);
}

class SeededLateRunning : public Fresh {
protected:
    // Runs the clock of a whole shift with the seed of the code; the arrival times at the end.
    std::vector<Tick> ArrivalsAfterShift(const std::string& code) {
        // BuildTimetable leaves the clock as it is, so without this reset a second call would
        // start at the end of the shift and run no tick.
        ResetEverything(host);
        BuildTimetable();
        randomState.shiftSeed = SeedValueOf(code);
        while (game.clock < game.shiftEnd) EXPECT_EQ(AdvanceClock(), ClockAdvance::kShiftGoesOn);
        std::vector<Tick> arrivals;
        for (const TrainRecord& t : game.trains) arrivals.push_back(t.arrivalTime);
        return arrivals;
    }
};

TEST_F(SeededLateRunning, OneTrainInFiveIsPostponedOverTenThousandCodes) {
    BuildTimetable();
    std::vector<Tick> timetable;
    for (const TrainRecord& t : game.trains) timetable.push_back(t.arrivalTime);
    double trials = 0;
    double postponed = 0;
    // Codes as players make them up: six letters and digits.
    std::mt19937 rng(2025);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int n = 1; n <= 10000; ++n) {
        std::string code;
        for (int k = 0; k < 6; ++k) code += alphabet[rng() % alphabet.size()];
        const std::vector<Tick> arrivals = ArrivalsAfterShift(code);
        for (std::size_t i = 0; i < timetable.size(); ++i) {
            // A train due within the first half hour is never tested.
            if (timetable[i] - 60 <= kShiftStart) continue;
            trials += 1;
            // A train postponed twice still counts once, so what is counted is whether its first
            // test hit.
            if (arrivals[i] != timetable[i]) postponed += 1;
        }
    }
    // Binomial spread with p = 0.2: for 200000 trials sigma is about 179, so the count may lie
    // some 537 either side of 40000.
    const double sigma = std::sqrt(trials * 0.2 * 0.8);
    EXPECT_NEAR(postponed, trials / 5, 3 * sigma) << postponed << " of " << trials;
}

TEST_F(SeededLateRunning, TheSameCodeGivesTheSameShiftWhateverTheTimeOfDay) {
    const std::vector<Tick> first = ArrivalsAfterShift("TATRY");
    // ArrivalsAfterShift resets to the fixture's own host, so its steps are written out here for a
    // host that starts five seconds before midnight.
    ScriptedHost night(kHundredthsPerDay - 500);
    ResetEverything(night);
    BuildTimetable();
    randomState.shiftSeed = SeedValueOf("TATRY");
    while (game.clock < game.shiftEnd) EXPECT_EQ(AdvanceClock(), ClockAdvance::kShiftGoesOn);
    std::vector<Tick> second;
    for (const TrainRecord& t : game.trains) second.push_back(t.arrivalTime);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace semator::testing
