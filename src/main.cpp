// The program entry: the game on the real terminal, or in a web page when built for one.
#ifdef __EMSCRIPTEN__
#include "app/web_main.h"
#else
#include "app/terminal_main.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    semator::RunInBrowser(argc, argv);
#else
    return semator::RunInTerminal(argc, argv);
#endif
}
