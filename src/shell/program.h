#pragma once
// The program as a whole on any host: a fresh machine, the game, its exit code.

#include <optional>
#include <string>

namespace semator {

class Host;

// Plays the game on the host from a fresh machine; returns the exit code. With a seed code the
// late running is drawn from it instead of the time of day; as a demo the signalman plays the
// shift until the player's first key.
int RunProgram(Host& host, const std::optional<std::string>& seedCode = std::nullopt, bool demo = false);

}  // namespace semator
