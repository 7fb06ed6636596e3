// The program entry: the game on the real terminal, or in a web page when built for one.
#include "shell/program.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    semator::RunInBrowser(argc, argv);
#else
    return semator::RunInTerminal(argc, argv);
#endif
}
