#pragma once
// The program's switches beyond the game's own, read before the game starts: the seed of the
// shift, the shift of the day, the demo, replays of a recording and the score table. The game reads its
// own switches itself.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/local_time.h"

namespace semator {

enum class LaunchMode {
    kPlay,    // a shift, recorded
    kReplay,  // /REPLAY=: a recording in the terminal, or with /CAST= into a cast file
    kVerify,  // /VERIFY=: a recording replayed without a terminal, and its result
    kScores,  // /SCORES: the score table
};

struct Launch {
    LaunchMode mode = LaunchMode::kPlay;
    std::optional<std::string> seedCode;  // upper case, as players are shown it; with /SCORES, the seed shown
    std::string recordingPath;
    std::optional<std::string> castPath;
    bool demo = false;  // the signalman plays until the player takes over
};

// The launch the arguments ask for, or the one line that says what is wrong with them. Switches
// are whole arguments, their names in any case; of two that set the same thing the last counts.
std::variant<Launch, std::string> ParseLaunch(const std::vector<std::string>& arguments, const LocalTime& now);

}  // namespace semator
