#include "host/web_host.h"
#include "polish/code_page.h"
#include "shell/program.h"

namespace semator {

void RunInBrowser(int argc, char** argv) {
    WebHost host(argc, argv);
    host.keyboardLetters = polishLetters[static_cast<std::size_t>(CodePage::Latin2) - 1];
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = []() -> std::optional<PolishLetterCodes> { return polishLetters[ChosenRow()]; };
    // A page has no shell to go back to: the end of one game offers the next.
    for (;;) {
        RunProgram(host);
        host.Close();
        host.Write("\r\nSemator has ended. Press any key to play again.");
        host.AwaitAnyKey();
        host.Write("\x1b[2J");
    }
}

}  // namespace semator
