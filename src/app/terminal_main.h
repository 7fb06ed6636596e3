#pragma once
// The program on the terminal of this process: the game with the switches it reads before the
// game, or any program of the emulated PC, with the game's font and keyboard for the Polish
// letters.

#include <functional>

namespace semator {

class Host;

// The program on the real terminal of this process, with the switches it reads before the game.
int RunInTerminal(int argc, char** argv);
// Runs the program on the terminal host and gives the terminal back however it ends; returns
// the exit code. With the station's pointer, the presses of the mouse under /MOUSE are answered.
int RunInTerminalWith(int argc, char** argv, const std::function<int(Host&)>& program, bool stationPointer = false);

}  // namespace semator
