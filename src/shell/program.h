#pragma once
// The program as a whole: the game on a host, and on the real terminal.

namespace semator {

class Host;

// Plays the game on the host from a fresh machine; returns the exit code.
int RunProgram(Host& host);
// The game on the real terminal of this process.
int RunInTerminal(int argc, char** argv);

}  // namespace semator
