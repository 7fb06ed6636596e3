#include "shell/shift_tally.h"

#include "state/game_state.h"

namespace semator {

ShiftTally shiftTally;

int SpeedAsPlayersReadIt(int speedLevel) { return kSlowestSpeed + kFastestSpeed - speedLevel; }

std::string SpeedsText(std::uint16_t speedsUsed) {
    std::string text;
    for (int speed = kFastestSpeed; speed <= kSlowestSpeed; ++speed) {
        const int level = SpeedAsPlayersReadIt(speed);
        if ((speedsUsed >> level & 1) == 0) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(speed);
    }
    return text.empty() ? "-" : text;
}

}  // namespace semator
