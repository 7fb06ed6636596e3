/*
 * Turns the command line into one Launch, or into the single line that says why it cannot.
 * ParseLaunch walks the arguments in order, matches names letter by letter in any case, and lets a
 * later switch overwrite what an earlier one set. Switches that choose a mode go through one
 * helper, which refuses two different modes. Combinations are judged only after the walk, because
 * the switches may come in any order. An argument that matches nothing is passed over in silence,
 * since the game reads its own switches.
 */
#include "app/launch.h"

#include <cstdio>
#include <string_view>

#include "base/shown_text.h"
#include "base/upper_case.h"
#include "online/board_client.h"
#include "simulation/late_running.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"

namespace semator {

namespace {

// The lengths are compared first, so that the loop can index both views by the length of one.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperCase(a[i]) != UpperCase(b[i])) return false;
    }
    return true;
}

// The value of an argument "NAME=value" whose name matches, in any case.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view nameWithEquals) {
    if (argument.size() < nameWithEquals.size() ||
        !SameLetters(argument.substr(0, nameWithEquals.size()), nameWithEquals)) {
        return std::nullopt;
    }
    // The result is a view into the argument and lives no longer than it. "/CAST=" alone gives an
    // empty view, not none, which is how the caller tells a missing value from another switch.
    return argument.substr(nameWithEquals.size());
}

// The tick of a game time "HH:MM" within the shift.
std::optional<Tick> GameTimeOf(std::string_view text) {
    auto digit = [&text](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    // The length is tested first: the digit tests after it index the text without a check of their
    // own.
    if (text.size() != 5 || text[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (minutes > 59) return std::nullopt;
    // Two ticks to the minute: 05:14 is 5 * 120 + 14 * 2 = 628. Hours have no test of their own,
    // as the range check below turns away a tick outside the shift while it is still an int,
    // before it is narrowed to a Tick.
    const int tick = hours * 120 + minutes * 2;
    if (tick < kShiftStart || tick > kShiftEnd) return std::nullopt;
    return static_cast<Tick>(tick);
}

// A mode with the switch that chose it, so that a message can name the switch.
struct Mode {
    LaunchMode mode;
    const char* name;
};

}  // namespace

// A start on 9 March at 07:05:03 gives "C0309070503". The remainders hold each field to two
// digits, and the code has only letters and digits, as a seed needs. The year is not in it.
std::string CoachSeedCode(const LocalTime& now) {
    char code[40];
    std::snprintf(code, sizeof code, "C%02d%02d%02d%02d%02d", now.month % 100, now.day % 100, now.hour % 100,
                  now.minute % 100, now.second % 100);
    return code;
}

std::variant<Launch, std::string> ParseLaunch(const std::vector<std::string>& arguments, const LocalTime& now) {
    Launch launch;
    std::optional<Mode> mode;
    // The switch that last set the seed, null when none did. It changes together with
    // launch.seedCode in the loop, and later tells /DAILY from /SEED=.
    const char* seedSwitch = nullptr;
    // Gives the fault, or none when the mode was taken. The same mode twice is allowed: a second
    // /REPLAY= just replaces the path of the first.
    auto setMode = [&mode](Mode m) -> std::optional<std::string> {
        if (mode && mode->mode != m.mode) {
            return std::string("semator: ") + mode->name + " and " + m.name + " cannot be used together";
        }
        mode = m;
        return std::nullopt;
    };
    for (const std::string& argument : arguments) {
        std::optional<std::string> fault;
        if (auto value = ValueOf(argument, "/SEED=")) {
            const std::optional<std::string> code = SeedCodeOf(*value);
            if (!code) {
                return "semator: /SEED= takes a code of 1 to " + std::to_string(kLongestSeedCode) +
                       " letters and digits, not \"" + ShownText(*value) + "\"";
            }
            launch.seedCode = code;
            seedSwitch = "/SEED=";
        } else if (auto level = ValueOf(argument, "/LEVEL=")) {
            launch.level = LevelOf(*level);
            if (!launch.level) {
                return "semator: /LEVEL= takes a level of 1 to " + std::to_string(kMostLateRunningLevel);
            }
        } else if (SameLetters(argument, "/DAILY")) {
            launch.seedCode = DailySeedCode(now.year, now.month, now.day);
            seedSwitch = "/DAILY";
        } else if (SameLetters(argument, "/DEMO")) {
            launch.demo = true;
        } else if (SameLetters(argument, "/COACH")) {
            launch.coach = true;
        } else if (SameLetters(argument, "/SCORES")) {
            fault = setMode({LaunchMode::kScores, "/SCORES"});
        } else if (auto replay = ValueOf(argument, "/REPLAY=")) {
            if (replay->empty()) return std::string("semator: /REPLAY= needs the file of a recording");
            launch.recordingPath = *replay;
            fault = setMode({LaunchMode::kReplay, "/REPLAY="});
        } else if (auto verify = ValueOf(argument, "/VERIFY=")) {
            if (verify->empty()) return std::string("semator: /VERIFY= needs the file of a recording");
            launch.recordingPath = *verify;
            fault = setMode({LaunchMode::kVerify, "/VERIFY="});
        } else if (auto from = ValueOf(argument, "/FROM=")) {
            launch.from = GameTimeOf(*from);
            if (!launch.from) {
                return "semator: /FROM= takes a game time of the shift, 05:14 to 12:05, as HH:MM, not \"" +
                       std::string(*from) + "\"";
            }
        } else if (auto board = ValueOf(argument, "/BOARD=")) {
            if (board->empty()) return std::string("semator: /BOARD= needs the address of a board");
            launch.board = std::string(*board);
        } else if (auto submit = ValueOf(argument, "/SUBMIT=")) {
            if (submit->empty()) return std::string("semator: /SUBMIT= needs the file of a recording");
            launch.recordingPath = *submit;
            fault = setMode({LaunchMode::kSubmit, "/SUBMIT="});
        } else if (auto player = ValueOf(argument, "/PLAYER=")) {
            launch.player = std::string(*player);
        } else if (auto cast = ValueOf(argument, "/CAST=")) {
            if (cast->empty()) return std::string("semator: /CAST= needs the name of the file to write");
            launch.castPath = std::string(*cast);
        }
        if (fault) return *fault;
    }
    if (mode) launch.mode = mode->mode;
    // The board: a shift of the day submitted, a recording submitted, or the day's board shown.
    if (launch.mode == LaunchMode::kSubmit && !launch.board) {
        return std::string("semator: /SUBMIT= goes with /BOARD=: it sends a recording to a board");
    }
    if (launch.board && launch.mode == LaunchMode::kPlay) {
        const bool daily = seedSwitch != nullptr && std::string_view(seedSwitch) == "/DAILY";
        // The switch to blame if the board refuses the shift. /BOARD= with /COACH alone is refused
        // and names /COACH; with /DAILY added it passes, as the day's seed is then set.
        const char* other = launch.demo ? "/DEMO" : seedSwitch != nullptr ? seedSwitch : "/COACH";
        if (seedSwitch == nullptr && !launch.demo && !launch.coach) {
            launch.mode = LaunchMode::kBoard;
        } else if (launch.demo || !daily) {
            return std::string("semator: /BOARD= takes the shift of the day: it goes with /DAILY, not with ") + other;
        }
    } else if (launch.board && launch.mode != LaunchMode::kSubmit) {
        return std::string("semator: /BOARD= does not go with ") + mode->name;
    }
    if (launch.player && !launch.board) {
        return std::string("semator: /PLAYER= goes with /BOARD=: it is the name on the board");
    }
    if (launch.player && !IsBoardPlayerName(*launch.player)) {
        return "semator: /PLAYER= takes a name of 1 to 16 letters and digits, not \"" + *launch.player + "\"";
    }
    // Only a new shift is given a seed: with /SCORES the code would narrow the table to a seed
    // nobody asked for. seedSwitch stays null, since the player named no seed.
    if (launch.coach && launch.mode == LaunchMode::kPlay && !launch.seedCode) launch.seedCode = CoachSeedCode(now);
    if (launch.castPath && launch.mode != LaunchMode::kReplay) {
        return std::string("semator: /CAST= goes with /REPLAY=: it writes the replay of a recording");
    }
    if (launch.from && (launch.mode != LaunchMode::kReplay || launch.castPath)) {
        return std::string("semator: /FROM= goes with /REPLAY= in the terminal: it starts watching a recording there");
    }
    if (launch.demo && launch.mode != LaunchMode::kPlay) {
        // mode is set here: without a mode switch launch.mode could only have become kBoard, and
        // the board branch does that only without /DEMO.
        return std::string("semator: /DEMO plays a new shift: it does not go with ") + mode->name;
    }
    // /SCORES is not in this list, because there a seed chooses the lines to show.
    if (seedSwitch != nullptr && (launch.mode == LaunchMode::kReplay || launch.mode == LaunchMode::kVerify ||
                                  launch.mode == LaunchMode::kSubmit)) {
        return std::string("semator: ") + seedSwitch + " is for a new shift: a recording is replayed with its own seed";
    }
    if (launch.level && (launch.mode == LaunchMode::kReplay || launch.mode == LaunchMode::kVerify)) {
        return std::string("semator: /LEVEL= is for a new shift: a recording is replayed at its own level");
    }
    return launch;
}

}  // namespace semator
