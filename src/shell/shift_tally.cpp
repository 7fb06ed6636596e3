/*
 * Holds the tally of the running shift and turns the speeds used into text, from the bits to the
 * game's levels and from those to the players' figures.
 */
#include "shell/shift_tally.h"

#include <algorithm>
#include <vector>

#include "state/game_state.h"

namespace semator {

ShiftTally shiftTally;

// With levels from 1 to 10, level 3 reads as 10 + 1 - 3 = 8, and 8 turns back into 3.
int SpeedAsPlayersReadIt(int speedLevel) { return kSlowestSpeed + kFastestSpeed - speedLevel; }

std::string SpeedsText(std::uint16_t speedsUsed) {
    std::string text;
    for (int speed = 0; speed < 16; ++speed) {
        if ((speedsUsed >> speed & 1) == 0) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(speed);
    }
    return text.empty() ? "-" : text;
}

std::string SpeedsAsPlayersReadThem(std::string_view levels) {
    std::vector<int> speeds;
    for (;;) {
        const std::size_t comma = levels.find(',');
        const std::string_view item = levels.substr(0, comma);
        // Anything but 0 to 10 becomes 0, which lies below the fastest level and is dropped by the
        // next test.
        const int level = item == "10" ? 10 : item.size() == 1 && item[0] >= '0' && item[0] <= '9' ? item[0] - '0' : 0;
        if (level >= kFastestSpeed && level <= kSlowestSpeed) speeds.push_back(SpeedAsPlayersReadIt(level));
        if (comma == std::string_view::npos) break;
        levels.remove_prefix(comma + 1);
    }
    // Turning the levels round reverses their order: "3,9" gives 8 and 2, sorted to "2,8".
    std::sort(speeds.begin(), speeds.end());
    std::string text;
    for (int speed : speeds) text += (text.empty() ? "" : ",") + std::to_string(speed);
    return text.empty() ? "-" : text;
}

}  // namespace semator
