// The program entry: the game on the real terminal.
#include "shell/program.h"

int main(int argc, char** argv) { return semator::RunInTerminal(argc, argv); }
