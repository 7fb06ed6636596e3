#pragma once
// The program's switches beyond the game's own, read before the game starts: the seed of the
// shift, the shift of the day and the demo. The game reads its own switches itself.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace semator {

struct LocalDate {
    int year = 1970, month = 1, day = 1;
};

struct Launch {
    std::optional<std::string> seedCode;  // upper case, as players are shown it
    bool demo = false;                    // the signalman plays until the player takes over
};

// The launch the arguments ask for, or the one line that says what is wrong with them. Switches
// are whole arguments, their names in any case; of two that set the same thing the last counts.
std::variant<Launch, std::string> ParseLaunch(const std::vector<std::string>& arguments, const LocalDate& today);
// The local date now.
LocalDate Today();

}  // namespace semator
