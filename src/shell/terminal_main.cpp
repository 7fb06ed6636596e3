#include "shell/terminal_main.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/terminal_host.h"
#include "polish/code_page.h"
#include "shell/program.h"
#include "shell/usage.h"

namespace semator {

int RunInTerminalWith(int argc, char** argv, const std::function<int(Host&)>& program) {
    TerminalHost host(argc, argv);
    host.keyboardLetters = polishLetters[static_cast<std::size_t>(CodePage::Latin2) - 1];
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = []() -> std::optional<PolishLetterCodes> { return polishLetters[ChosenRow()]; };
    return RunOnTerminal(host, program);
}

int RunInTerminal(int argc, char** argv) {
    // --help, -h and --version are answered as any Unix program does, before the game's machine
    // starts: no terminal needed.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (const std::optional<int> code = AnswerUnixOption(arguments, stdout)) return *code;
    return RunInTerminalWith(argc, argv, RunProgram);
}

}  // namespace semator
