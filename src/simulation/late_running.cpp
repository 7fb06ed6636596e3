#include "simulation/late_running.h"

#include <cmath>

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

void PostponeDueTrains(void (*postponed)(Byte train, Byte ticks)) {
    for (int i = 1; i <= kTrainCount; ++i) {
        TrainRecord& t = game.trains[i];
        if (static_cast<Word>(game.clock + kNoticeAhead) != t.arrivalTime) continue;
        if (RandomBelow(kPostponeDraws) != kPostponeHit) continue;
        const Byte b = PostponementFor(RandomBelow(kCosineDraws));
        t.arrivalTime = static_cast<Tick>(t.arrivalTime + b);
        if (postponed != nullptr) postponed(static_cast<Byte>(i), b);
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

OneBased<Tick, 1, kTrainCount> ArrivalTimesOfTheSeed(std::uint64_t seed) {
    const GameState gameBefore = game;
    const RandomState randomBefore = randomState;
    BuildTimetable();
    randomState.shiftSeed = seed;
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
