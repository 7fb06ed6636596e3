#include "shell/web_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/web_host.h"
#include "polish/code_page.h"
#include "shell/launch.h"
#include "shell/program.h"
#include "shell/usage.h"

namespace semator {

namespace {

// What --help, -h or --version answers, as text for the page; none when not asked.
std::optional<std::string> UnixAnswer(const std::vector<std::string>& arguments) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (out == nullptr) return std::nullopt;
    const bool answered = AnswerUnixOption(arguments, out).has_value();
    std::fclose(out);
    std::string answer(text, size);
    std::free(text);
    if (!answered) return std::nullopt;
    return answer;
}

// A terminal's line ends for text with plain line feeds.
std::string WithCarriageReturns(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    return shown;
}

// One run of the program, as a shell would start it with these arguments.
void RunOnce(WebHost& host, const std::vector<std::string>& arguments) {
    if (const std::optional<std::string> answer = UnixAnswer(arguments)) {
        host.Write(WithCarriageReturns(*answer));
        return;
    }
    const auto parsed = ParseLaunch(arguments, LocalTimeNow());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        host.Write(*error + "\r\n");
        return;
    }
    const Launch& launch = std::get<Launch>(parsed);
    if (launch.mode != LaunchMode::kPlay) {
        // A page keeps no files: no recordings to replay, no score table.
        host.Write("semator: recordings and the score table are kept by the program in a terminal\r\n");
        return;
    }
    RunProgram(host, launch.seedCode, launch.demo);
    host.Close();
}

}  // namespace

void RunInBrowser(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    WebHost host(argc, argv);
    host.keyboardLetters = kCp852PolishLetters;
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = ChosenLetters;
    // A page has no shell to go back to: the end of one game offers the next.
    for (;;) {
        RunOnce(host, arguments);
        host.Write("\r\nSemator has ended. Press any key to play again.");
        host.AwaitAnyKey();
        // A clean terminal for the next game, nothing left to scroll back to.
        host.Write("\x1b[2J\x1b[3J\x1b[H");
    }
}

}  // namespace semator
