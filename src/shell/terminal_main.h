#pragma once
// Any program of the emulated PC on the terminal of this process, with the game's font and
// keyboard for the Polish letters.

#include <functional>

namespace semator {

class Host;

// Runs the program on the terminal host and gives the terminal back however it ends; returns
// the exit code.
int RunInTerminalWith(int argc, char** argv, const std::function<int(Host&)>& program);

}  // namespace semator
