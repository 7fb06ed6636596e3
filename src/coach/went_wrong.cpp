/*
 * Finds the first step between neighbouring moments at which the least reachable delay rises, and
 * words it for the player. A fresh best plan is searched from each moment until that rise, so the
 * cost grows with the moments passed.
 */
#include "coach/went_wrong.h"

#include "coach/hint.h"
#include "console/formatting.h"
#include "console/language.h"
#include "simulation/delay.h"
#include "state/game_state.h"

namespace semator {

std::optional<WentWrong> FirstCostlyMoment(const ShiftFacts& facts, const std::vector<PassedMoment>& moments) {
    std::optional<Par> before;
    for (std::size_t n = 0; n < moments.size(); ++n) {
        Par now = FindParFrom(facts, MomentOf(facts, moments[n].state, moments[n].at));
        // With leasts of 4, 4 and 7 the rise shows at n = 2, so moment 1 is reported with 4 and 7.
        // The first moment has nothing to compare with, which keeps n - 1 from going below 0.
        if (before && now.minutes > before->minutes) {
            WentWrong wrong{n - 1, before->minutes, now.minutes};
            for (int i = 1; i <= kTrainCount; ++i) {
                const long lost = CountedMinutes(now.outcome.lateness[i]) - CountedMinutes(before->outcome.lateness[i]);
                // Strictly greater: on a tie the lower-numbered train stays, and without a loss
                // the train stays kNoTrain.
                if (lost > wrong.trainMinutes) {
                    wrong.train = static_cast<Byte>(i);
                    wrong.trainMinutes = lost;
                }
            }
            return wrong;
        }
        before = std::move(now);
    }
    return std::nullopt;
}

String WentWrongText(const WentWrong& wrong) {
    String text = GameText(TextId::WrongFrom) + NumberText(static_cast<Word>(wrong.leastBefore)) +
                  GameText(TextId::WrongTo) + NumberText(static_cast<Word>(wrong.leastAfter)) +
                  GameText(wrong.leastAfter == 1 ? TextId::HintMinute : TextId::HintMinutes);
    if (wrong.train != kNoTrain) {
        text += ": "_cp + TrainNumberOf(wrong.train) + GameText(TextId::WrongLost) +
                NumberText(static_cast<Word>(wrong.trainMinutes));
    }
    text += GameText(TextId::WrongTakeOver);
    return Text<80>(text);
}

}  // namespace semator
