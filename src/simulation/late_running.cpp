#include "simulation/late_running.h"

#include <cmath>

#include "console/formatting.h"
#include "console/language.h"
#include "simulation/announcement.h"
#include "state/game_state.h"
#include "simulation/random.h"

namespace semator {

namespace {
constexpr Word kNoticeAhead = 60;  // ticks before arrival: half an hour
constexpr std::uint32_t kPostponeDraws = 5;
constexpr std::uint32_t kPostponeHit = 2;
constexpr std::uint32_t kCosineDraws = 141;
constexpr Byte kAnnouncementAttr = 0x0A;
}  // namespace

Byte PostponementFor(std::uint32_t r) {
    return static_cast<Byte>(5 + std::lround(std::cos(static_cast<double>(r))));
}

void AnnounceLateRunning() {
    for (int i = 1; i <= kTrainCount; ++i) {
        TrainRecord& t = game.trains[i];
        if (static_cast<Word>(game.clock + kNoticeAhead) != t.arrivalTime) continue;
        if (RandomBelow(kPostponeDraws) != kPostponeHit) continue;
        const Byte b = PostponementFor(RandomBelow(kCosineDraws));
        t.arrivalTime = static_cast<Tick>(t.arrivalTime + b);
        // The announcement speaks of whole minutes, halving ticks as everywhere else.
        const Word minutes = b / 2;
        ShowAnnouncement(kAnnouncementAttr, t.trainNumber + GameText(TextId::RunningLate) + NumberText(minutes) +
                                                  GameText(TextId::MinutesLate));
    }
}

}  // namespace semator
