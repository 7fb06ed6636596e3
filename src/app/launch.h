#pragma once
// The program's switches beyond the game's own, read before the game starts: the seed of the
// shift, the shift of the day, the demo, replays of a recording and the score table. The game reads its
// own switches itself.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/local_time.h"
#include "base/types.h"
#include "state/game_state.h"

namespace semator {

enum class LaunchMode {
    kPlay,    // a shift, recorded
    kReplay,  // /REPLAY=: a recording in the terminal, or with /CAST= into a cast file
    kVerify,  // /VERIFY=: a recording replayed without a terminal, and its result
    kScores,  // /SCORES: the score table
    kBoard,   // /BOARD= alone: the day's board
    kSubmit,  // /BOARD= with /SUBMIT=: a kept recording sent to the board
};

struct Launch {
    LaunchMode mode = LaunchMode::kPlay;
    std::optional<std::string> seedCode;  // upper case, as players are shown it; with /SCORES, the seed shown
    std::optional<Byte> level;            // /LEVEL=: the level of late running (the game reads it itself)
    std::string recordingPath;
    std::optional<std::string> castPath;
    bool demo = false;                  // the signalman plays until the player takes over
    std::optional<Tick> from;           // /FROM=HH:MM with /REPLAY=: the game time the replay runs to at once
    bool coach = false;                 // /COACH: the coach's keys; a new shift without a seed is given one
    std::optional<std::string> board;   // /BOARD=URL: the board of the shift of the day
    std::optional<std::string> player;  // /PLAYER=NAME: the name on the board for this run
};

// The seed a coached shift is given when none is asked for: "C" and the month, day and time of
// the start, so that its late running is known ahead and the coach's least delay is exact.
std::string CoachSeedCode(const LocalTime& now);

// The launch the arguments ask for, or the one line that says what is wrong with them. Switches
// are whole arguments, their names in any case; of two that set the same thing the last counts.
std::variant<Launch, std::string> ParseLaunch(const std::vector<std::string>& arguments, const LocalTime& now);

}  // namespace semator
