#pragma once
// The program's start-up in its fixed order, up to the main loop.

namespace semator {

// Starts the lower layers and the game, then runs the main loop; ends only by ending the program.
[[noreturn]] void GameMain();
// The segments the start-up sets: P1P1, P2P2, P3P3, ZRR3, L4CC, L1RL, R1P1, P2L2.
void SetStartUpRoutes();

}  // namespace semator
