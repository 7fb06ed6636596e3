#pragma once
// Recordings of shifts of a day's seed, as players' games would submit them, played by the game's
// signalman with stray keys of their own (so that their totals differ), and damaged ones.

#include <cstdint>
#include <string>
#include <vector>

namespace semator::testing {

struct DailyShift {
    std::vector<std::uint8_t> recording;
    long totalDelay = 0;
    bool toTheEnd = false;
};

// A whole shift of the seed; `player` picks the stray keys.
DailyShift PlayedShiftOf(const std::string& seedCode, unsigned player);
// A shift of the seed quit at once (the quit question answered yes).
DailyShift QuitShiftOf(const std::string& seedCode);
// The recording with one of its keys typed otherwise, written again as a sound file: its replay
// goes out of step.
std::vector<std::uint8_t> WithAKeyChanged(const std::vector<std::uint8_t>& recording);
// The recording written again as the recording of another version of the game.
std::vector<std::uint8_t> OfVersion(const std::vector<std::uint8_t>& recording, const std::string& version);

}  // namespace semator::testing
