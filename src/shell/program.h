#pragma once
// The program as a whole on any host: a fresh machine, the game, its exit code and what the
// shift came to.

#include <optional>
#include <string>

#include "shell/shift_result.h"

namespace semator {

class Host;

// Plays the game on the host from a fresh machine; returns the exit code. With a seed code the
// late running is drawn from it instead of the time of day; as a demo the signalman plays the
// shift until the player's first key.
int RunProgram(Host& host, const std::optional<std::string>& seedCode = std::nullopt, bool demo = false);
// The same, and what the shift came to. Whatever of the host unwinds the program is not thrown
// on but handed back in the result (ShiftResult::unwoundBy), with the game as it stood then.
ShiftResult PlayShift(Host& host, const std::optional<std::string>& seedCode = std::nullopt, bool demo = false);

}  // namespace semator
