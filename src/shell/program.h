#pragma once
// The program as a whole: the game on a host, on the real terminal, and in a web page.

#include <optional>
#include <string>

namespace semator {

class Host;

// Plays the game on the host from a fresh machine; returns the exit code. With a seed code the
// late running is drawn from it instead of the time of day; as a demo the signalman plays the
// shift until the player's first key.
int RunProgram(Host& host, const std::optional<std::string>& seedCode = std::nullopt, bool demo = false);
// The program on the real terminal of this process, with the switches it reads before the game.
int RunInTerminal(int argc, char** argv);
// The game in the web page that loaded the program, one game after another (WebAssembly only).
[[noreturn]] void RunInBrowser(int argc, char** argv);

}  // namespace semator
