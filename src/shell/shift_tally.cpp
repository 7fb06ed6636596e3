#include "shell/shift_tally.h"

namespace semator {

ShiftTally shiftTally;

std::string SpeedsText(std::uint16_t speedsUsed) {
    std::string text;
    for (int speed = 0; speed < 16; ++speed) {
        if ((speedsUsed >> speed & 1) == 0) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(speed);
    }
    return text.empty() ? "-" : text;
}

}  // namespace semator
