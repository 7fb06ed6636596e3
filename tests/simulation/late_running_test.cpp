#include <algorithm>
#include <cmath>

#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "simulation/late_running.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class LateRunning : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        BuildTimetable();
        const std::string quiet = ShownText(host, 20, 14, 40);
        host.whenTimePasses = [this, quiet](ScriptedHost& h) {
            const std::string row = ShownText(h, 20, 14, 40);
            if (row != quiet && (shown.empty() || shown.back() != row)) shown.push_back(row);
        };
    }

    // What the generator gives after the seed: the postponement draw, then the cosine draw.
    static std::pair<std::uint32_t, std::uint32_t> DrawsAfter(std::uint32_t seed) {
        SeedRandom(seed);
        const std::uint32_t hit = RandomBelow(5);
        return {hit, RandomBelow(141)};
    }

    std::vector<std::string> shown;
};

TEST(Postponement, CosineRoundingSplitsTheDrawsFortySevenFortySixFortyEight) {
    int counts[7] = {};
    for (std::uint32_t r = 0; r <= 140; ++r) {
        const Byte b = PostponementFor(r);
        ASSERT_GE(b, 4);
        ASSERT_LE(b, 6);
        ++counts[b];
        // The rounding is never in doubt: no cosine lies within 0.002 of a half.
        EXPECT_GT(std::abs(std::abs(std::cos(static_cast<double>(r))) - 0.5), 0.002);
    }
    EXPECT_EQ(counts[4], 47);
    EXPECT_EQ(counts[5], 46);
    EXPECT_EQ(counts[6], 48);
    struct Case {
        std::uint32_t r;
        Byte b;
    };
    for (Case c : {Case{0, 6}, Case{1, 6}, Case{6, 6}, Case{7, 6}, Case{2, 5}, Case{5, 5}, Case{8, 5}, Case{3, 4},
                   Case{4, 4}, Case{9, 4}}) {
        EXPECT_EQ(PostponementFor(c.r), c.b) << c.r;
    }
}

TEST(Postponement, DrawsAreUniformOverTheirRange) {
    SeedRandom(12345);
    int counts[5] = {};
    for (int i = 0; i < 50000; ++i) ++counts[RandomBelow(5)];
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

TEST_F(LateRunning, OnlyADrawOfTwoPostponesATrainDueInSixtyTicks) {
    // Train 2 is due at 690 and tested at 630; a train postponed by five ticks is due at an odd
    // tick and is tested again in the same way. Its departure time never moves.
    for (const Tick due : {Tick{690}, Tick{695}}) {
        int postponed = 0;
        int kept = 0;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(::testing::Message() << "due " << due << ", seed " << seed);
            game.trains[2].arrivalTime = due;
            shown.clear();
            const auto [hit, r] = DrawsAfter(seed);
            game.clock = static_cast<Tick>(due - 60);
            SeedRandom(seed);
            AnnounceLateRunning();
            EXPECT_EQ(game.trains[2].departureTime, 710);
            if (hit == 2) {
                ++postponed;
                const Byte b = PostponementFor(r);
                EXPECT_EQ(game.trains[2].arrivalTime, due + b);
                ASSERT_EQ(shown.size(), 1u);
                const std::string text = CP852("E 371 przyjedzie ") + std::to_string(b / 2) + CP852(" minut później.");
                EXPECT_EQ(shown[0].substr(0, text.size()), text);
            } else {
                ++kept;
                EXPECT_EQ(game.trains[2].arrivalTime, due);
                EXPECT_TRUE(shown.empty());
            }
        }
        EXPECT_GT(postponed, 0);
        EXPECT_GT(kept, 0);
    }
}

TEST_F(LateRunning, TrainsNotDueInExactlySixtyTicksAreNeverDrawnFor) {
    for (Tick clock : {Tick{628}, Tick{629}, Tick{631}, Tick{619}}) {
        game.clock = clock;
        SeedRandom(7);
        const std::uint32_t seeded = randomState.seed;
        AnnounceLateRunning();
        EXPECT_EQ(randomState.seed, seeded) << clock;
    }
}

TEST_F(LateRunning, TheAnnouncementShowsInLightGreenForTwoSecondsAndIsRemoved) {
    std::uint32_t seed = 1;
    while (DrawsAfter(seed).first != 2) ++seed;
    SelectColourScheme();
    DrawStaticScreen();
    const std::string before = host.Row(14);
    Byte attr = 0;
    host.whenTimePasses = [&](ScriptedHost& h) {
        if (h.CharAt(20, 14) == 'E') attr = h.AttrAt(20, 14);
    };
    game.clock = 630;
    SeedRandom(seed);
    const auto start = host.Elapsed();
    AnnounceLateRunning();
    EXPECT_EQ(attr, 0x0A);
    EXPECT_GE(host.Elapsed() - start, 201u);
    EXPECT_LE(host.Elapsed() - start, 202u);
    EXPECT_EQ(host.Row(14), before);
}

TEST_F(LateRunning, TwoTrainsDueAtTheSameTickAreBothTestedInIndexOrder) {
    // Trains 19 and 20 both due at 1360 after a postponement of train 19.
    game.trains[19].arrivalTime = 1360;
    std::uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandom(seed);
        if (RandomBelow(5) != 2) continue;
        RandomBelow(141);
        if (RandomBelow(5) == 2) break;
    }
    game.clock = 1300;
    SeedRandom(seed);
    AnnounceLateRunning();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].substr(0, 5), " 9345");
    EXPECT_EQ(shown[1].substr(0, 5), "E 368");
    EXPECT_GT(game.trains[19].arrivalTime, 1360);
    EXPECT_GT(game.trains[20].arrivalTime, 1360);
}

TEST_F(LateRunning, ATrainNotPostponedLeavesTheNextDrawToTheNextTrainDue) {
    // Trains 19 and 20 both due at 1360. Train 19's draw misses, so the second draw of the tick
    // is train 20's test and the third its postponement; the seed is one where that third draw,
    // read as a test, would have missed.
    game.trains[19].arrivalTime = 1360;
    std::uint32_t seed = 1;
    std::uint32_t r = 0;
    for (;; ++seed) {
        SeedRandom(seed);
        const std::uint32_t first = RandomBelow(5);
        const std::uint32_t second = RandomBelow(5);
        const RandomState third = randomState;
        r = RandomBelow(141);
        randomState = third;
        if (first != 2 && second == 2 && RandomBelow(5) != 2) break;
    }
    game.clock = 1300;
    SeedRandom(seed);
    AnnounceLateRunning();
    EXPECT_EQ(game.trains[19].arrivalTime, 1360);
    EXPECT_EQ(game.trains[20].arrivalTime, 1360 + PostponementFor(r));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 5), "E 368");
}

}  // namespace
}  // namespace semator::testing

namespace semator::testing {
namespace {

// What a level draws over many seeds: each train's late running within the level's most in all,
// and the harder the level, the more trains late and the later they come.
TEST(LevelsOfLateRunning, EachLevelDrawsMoreLateRunningWithinItsBounds) {
    constexpr int kSeeds = 300;
    double lateBefore = -1;
    double ticksBefore = -1;
    for (Byte level = 1; level <= kMostLateRunningLevel; ++level) {
        SCOPED_TRACE(int{level});
        const LateRunningRule& rule = RuleOfLevel(level);
        int late = 0;
        long ticks = 0;
        for (int n = 0; n < kSeeds; ++n) {
            const auto arrivals = ArrivalTimesOfTheSeed(SeedValueOf("LEVEL" + std::to_string(n)), level);
            for (int i = 1; i <= kTrainCount; ++i) {
                const int postponed = arrivals[i] - TimetableArrival(i);
                ASSERT_GE(postponed, 0) << i;
                if (level > 1) {
                    ASSERT_LE(postponed, rule.mostInAllTicks) << i;
                }
                if (postponed > 0) ++late;
                ticks += postponed;
            }
        }
        const double lateShare = static_cast<double>(late) / (kSeeds * kTrainCount);
        const double ticksPerTrain = static_cast<double>(ticks) / (kSeeds * kTrainCount);
        EXPECT_GT(lateShare, lateBefore);
        EXPECT_GT(ticksPerTrain, ticksBefore);
        lateBefore = lateShare;
        ticksBefore = ticksPerTrain;
    }
}

// A postponement beyond a level's draw is a bunching: it brings the train up one to three ticks
// ahead of the next train due on its own line.
TEST(LevelsOfLateRunning, ABunchedTrainComesUpJustAheadOfTheNextOfItsLine) {
    static std::vector<std::pair<Byte, Byte>> postponed;
    for (Byte level = 2; level <= kMostLateRunningLevel; ++level) {
        SCOPED_TRACE(int{level});
        const LateRunningRule& rule = RuleOfLevel(level);
        int bunched = 0;
        for (int n = 0; n < 200; ++n) {
            BuildTimetable();
            randomState = RandomState{};
            randomState.shiftSeed = SeedValueOf("BUNCH" + std::to_string(n));
            randomState.lateRunningLevel = level;
            for (game.clock = kShiftStart + 1; game.clock <= kShiftEnd; ++game.clock) {
                SeedRandomForTick();
                postponed.clear();
                PostponeDueTrains([](Byte train, Byte ticks) { postponed.emplace_back(train, ticks); });
                for (const auto& [train, ticks] : postponed) {
                    ASSERT_GE(ticks, rule.leastTicks > 0 ? 1 : 0);
                    if (ticks <= rule.mostTicks) continue;
                    ++bunched;
                    const TrainRecord& t = game.trains[train];
                    int ahead = 1000;
                    for (int j = 1; j <= kTrainCount; ++j) {
                        const TrainRecord& other = game.trains[j];
                        if (j != train && !other.arrived && other.location == t.location &&
                            other.arrivalTime > t.arrivalTime) {
                            ahead = std::min(ahead, other.arrivalTime - t.arrivalTime);
                        }
                    }
                    // Unless the level's most in all held it back.
                    if (t.arrivalTime - TimetableArrival(train) == rule.mostInAllTicks) continue;
                    EXPECT_GE(ahead, 1) << int{train};
                    EXPECT_LE(ahead, 3) << int{train};
                }
            }
        }
        EXPECT_GT(bunched, 20);
    }
    game = GameState{};
    randomState = RandomState{};
}

// Level 1 is the game's own late running, draw for draw; a level out of range is the nearest.
TEST(LevelsOfLateRunning, LevelOneIsTheGamesOwnAndTheSwitchTakesOneDigit) {
    for (int n = 0; n < 50; ++n) {
        const std::uint64_t seed = SeedValueOf("ONE" + std::to_string(n));
        EXPECT_EQ(ArrivalTimesOfTheSeed(seed, 1), ArrivalTimesOfTheSeed(seed));
        EXPECT_EQ(ArrivalTimesOfTheSeed(seed, 0), ArrivalTimesOfTheSeed(seed, 1));
        EXPECT_EQ(ArrivalTimesOfTheSeed(seed, 9), ArrivalTimesOfTheSeed(seed, 5));
    }
    struct Case {
        const char* value;
        int level;  // 0: refused
    };
    for (const Case c : {Case{"1", 1}, Case{"3", 3}, Case{"5", 5}, Case{"0", 0}, Case{"6", 0}, Case{"", 0},
                         Case{"05", 0}, Case{"3 ", 0}, Case{"x", 0}, Case{"-1", 0}}) {
        EXPECT_EQ(LevelOf(c.value).value_or(0), c.level) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace semator::testing
