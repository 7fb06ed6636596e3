#include "shell/terminal_main.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "host/terminal_host.h"
#include "polish/code_page.h"
#include "shell/launch.h"
#include "shell/program.h"
#include "shell/usage.h"

namespace semator {

namespace {
// Exit code for arguments the program cannot take.
constexpr int kExitBadArguments = 2;
}  // namespace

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
    const auto parsed = ParseLaunch(arguments, Today());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return kExitBadArguments;
    }
    const Launch& launch = std::get<Launch>(parsed);
    return RunInTerminalWith(argc, argv, [&launch](Host& host) { return RunProgram(host, launch.seedCode, launch.demo); });
}

}  // namespace semator
