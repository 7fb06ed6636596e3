#pragma once
// The main loop of the game: one tick after another until the program ends.

namespace semator {

// One tick of the game; the order of its steps is written out in main_loop.cpp.
void MainLoopPass();
// Ticks until the shift ends, the player quits or the break key ends the game.
[[noreturn]] void MainLoop();

}  // namespace semator
