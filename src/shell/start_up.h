#pragma once
// The program's start-up in its fixed order, and the main loop.

namespace semator {

// Starts the lower layers and the game, then runs the main loop; ends only by ending the program.
[[noreturn]] void GameMain();
// One pass of the main loop: gauge, wait, clock, time of day, trains, one more key.
void MainLoopPass();

}  // namespace semator
