#pragma once
// The program as a whole: the game on a host, on the real terminal, and in a web page.

namespace semator {

class Host;

// Plays the game on the host from a fresh machine; returns the exit code.
int RunProgram(Host& host);
// The game on the real terminal of this process.
int RunInTerminal(int argc, char** argv);
// The game in the web page that loaded the program, one game after another (WebAssembly only).
[[noreturn]] void RunInBrowser(int argc, char** argv);

}  // namespace semator
