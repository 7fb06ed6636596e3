#include "simulation/late_running.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "console/formatting.h"
#include "console/language.h"
#include "simulation/announcement.h"
#include "simulation/random.h"
#include "simulation/timetable.h"
#include "state/game_state.h"

namespace semator {

namespace {
constexpr Word kNoticeAhead = 60;  // ticks before arrival: half an hour
constexpr std::uint32_t kPostponeDraws = 5;
constexpr std::uint32_t kPostponeHit = 2;
constexpr std::uint32_t kCosineDraws = 141;
constexpr Byte kAnnouncementAttr = 0x0A;
}  // namespace

Byte PostponementFor(std::uint32_t r) { return static_cast<Byte>(5 + std::lround(std::cos(static_cast<double>(r)))); }

const LateRunningRule& RuleOfLevel(Byte level) {
    // Level 1 is drawn by the game's own rule (PostponementFor); its row only describes it.
    // clang-format off
    static constexpr LateRunningRule kRules[kMostLateRunningLevel] = {
        // late in 100, least, most ticks, bunched in 100, most in all
        {20, 4,  6,  0,  0},
        {30, 4, 10, 10, 20},
        {40, 4, 10, 20, 20},
        {50, 4, 12, 30, 24},
        {60, 4, 14, 40, 28},
    };
    // clang-format on
    return kRules[std::clamp<Byte>(level, 1, kMostLateRunningLevel) - 1];
}

std::optional<Byte> LevelOf(std::string_view value) {
    if (value.size() != 1 || value[0] < '1' || value[0] > '0' + kMostLateRunningLevel) return std::nullopt;
    return static_cast<Byte>(value[0] - '0');
}

void ChooseLateRunningLevel() {
    const std::optional<std::string> value = FindSwitchValue("/LEVEL=");
    randomState.lateRunningLevel = value ? LevelOf(*value).value_or(1) : 1;
}

namespace {

// The game's own rule: one in five due trains postponed by 4 to 6 ticks.
std::optional<Byte> PostponementOfLevelOne() {
    if (RandomBelow(kPostponeDraws) != kPostponeHit) return std::nullopt;
    return PostponementFor(RandomBelow(kCosineDraws));
}

// The rule of a harder level: more trains late, by more, some brought in just ahead of the next
// train due on their own line so that the two come up the single track together, and none
// postponed beyond the level's most in all.
std::optional<Byte> PostponementOfLevel(const LateRunningRule& rule, int train) {
    if (RandomBelow(100) >= rule.lateInHundred) return std::nullopt;
    const TrainRecord& t = game.trains[train];
    int ticks = rule.leastTicks +
                static_cast<int>(RandomBelow(static_cast<std::uint32_t>(rule.mostTicks - rule.leastTicks + 1)));
    if (RandomBelow(100) < rule.bunchedInHundred) {
        // The next train due on the same line after this one, if any.
        int next = 0;
        for (int j = 1; j <= kTrainCount; ++j) {
            const TrainRecord& other = game.trains[j];
            if (j == train || other.arrived || other.location != t.location || other.arrivalTime <= t.arrivalTime)
                continue;
            if (next == 0 || other.arrivalTime < game.trains[next].arrivalTime) next = j;
        }
        const int ahead = 1 + static_cast<int>(RandomBelow(3));
        if (next != 0) ticks = std::max(ticks, game.trains[next].arrivalTime - t.arrivalTime - ahead);
    }
    const int soFar = t.arrivalTime - TimetableArrival(train);
    ticks = std::min(ticks, rule.mostInAllTicks - soFar);
    if (ticks <= 0) return std::nullopt;
    return static_cast<Byte>(ticks);
}

}  // namespace

void PostponeDueTrains(void (*postponed)(Byte train, Byte ticks)) {
    const Byte level = randomState.lateRunningLevel;
    for (int i = 1; i <= kTrainCount; ++i) {
        TrainRecord& t = game.trains[i];
        if (static_cast<Word>(game.clock + kNoticeAhead) != t.arrivalTime) continue;
        const std::optional<Byte> b =
            level <= 1 ? PostponementOfLevelOne() : PostponementOfLevel(RuleOfLevel(level), i);
        if (!b) continue;
        t.arrivalTime = static_cast<Tick>(t.arrivalTime + *b);
        if (postponed != nullptr) postponed(static_cast<Byte>(i), *b);
    }
}

void AnnounceLateRunning() {
    PostponeDueTrains([](Byte train, Byte ticks) {
        // The announcement speaks of whole minutes, halving ticks as everywhere else.
        const Word minutes = ticks / 2;
        ShowAnnouncement(kAnnouncementAttr, game.trains[train].trainNumber + GameText(TextId::RunningLate) +
                                                NumberText(minutes) + GameText(TextId::MinutesLate));
    });
}

OneBased<Tick, 1, kTrainCount> ArrivalTimesOfTheSeed(std::uint64_t seed, Byte level) {
    const GameState gameBefore = game;
    const RandomState randomBefore = randomState;
    BuildTimetable();
    randomState.shiftSeed = seed;
    randomState.lateRunningLevel = level;
    // As AdvanceClock does at every tick of the shift: the seed of the tick, then the late running.
    for (game.clock = kShiftStart + 1; game.clock <= kShiftEnd; ++game.clock) {
        SeedRandomForTick();
        PostponeDueTrains(nullptr);
    }
    OneBased<Tick, 1, kTrainCount> arrivals{};
    for (int i = 1; i <= kTrainCount; ++i) arrivals[i] = game.trains[i].arrivalTime;
    game = gameBefore;
    randomState = randomBefore;
    return arrivals;
}

}  // namespace semator
