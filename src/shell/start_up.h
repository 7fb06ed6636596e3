#pragma once
// The program's start-up in its fixed order, phase by phase, up to the main loop.

namespace semator {

// The whole program: the lower layers; "/?" answered with the help text; the screen taken; the
// station drawn and opened; then the main loop. Ends only by ending the program.
[[noreturn]] void GameMain();

// The phases of GameMain, in their order; tests start a game with them.
// The lower layers, in their order: the language of the texts first (everything after may show
// one), the keyboard, the code page, the check of the video mode, the drawing.
void StartLowerLayers();
// The game takes the screen (the start screen is kept for the end), and from now on the break
// key ends the game with its summary.
void TakeScreen();
// The colour scheme, the timetable and the screen that stays: logo, headings, diagram.
void DrawStation();
// Ready for the first tick: a refresh, the trains' first progress (the boards), the start-up
// routes, and a refresh for them.
void OpenStation();

}  // namespace semator
