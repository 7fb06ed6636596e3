#pragma once
// The program in a web page (WebAssembly only).

namespace semator {

// The game in the web page that loaded the program, one game after another.
[[noreturn]] void RunInBrowser(int argc, char** argv);

}  // namespace semator
