#include "app/web_main.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/kept_shift.h"
#include "app/launch.h"
#include "app/usage.h"
#include "browser/browser_storage.h"
#include "browser/web_host.h"
#include "host/state_files.h"
#include "polish/code_page.h"
#include "shell/program.h"

namespace semator {

namespace {

// A recording larger than this is not offered.
constexpr std::size_t kLargestOffer = 64 << 20;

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

// Offers the page the newest recording of the state folder, if there is one.
void OfferNewestRecording() {
    const std::optional<std::string> folder = StateFolder();
    if (!folder) return;
    const std::vector<std::string> names = FilesByAge(*folder, kRecordingPrefix, kRecordingSuffix);
    if (names.empty()) return;
    auto bytes = ReadWholeFile(*folder + "/" + names.back(), kLargestOffer);
    if (auto* data = std::get_if<std::vector<std::uint8_t>>(&bytes)) OfferDownload(names.back(), *data);
}

// One run of the program, as a shell would start it with these arguments; storageFault says why
// the browser's storage cannot keep the shifts, if it cannot.
void RunOnce(WebHost& host, const std::vector<std::string>& arguments, const std::optional<std::string>& storageFault) {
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
        host.Write(
            "semator: replays and the score table are shown by the program in a terminal; "
            "the page offers the latest recording to download\r\n");
        return;
    }
    // A demo is the signalman's shift: watched, not kept.
    if (launch.demo) {
        RunProgram(host, launch.seedCode, true);
        host.Close();
        return;
    }
    const RecordedShift played = PlayRecordedShift(
        [&](const std::function<int(Host&)>& program) {
            const int code = program(host);
            host.Close();
            return code;
        },
        launch.seedCode);
    if (!played.shift) return;
    // Kept as in a terminal, then copied to the browser's storage, which outlasts the page.
    KeptShift kept = KeepShift(*played.shift, StateFolder(), DataFolder(), static_cast<int>(getpid()));
    if (storageFault) {
        kept.faults.push_back(*storageFault);
    } else if (auto fault = SaveBrowserStorage()) {
        kept.faults.push_back("semator: " + *fault);
    }
    // The page's own link offers the recording: no result line, only what could not be kept.
    for (const std::string& fault : kept.faults) host.Write(fault + "\r\n");
    OfferNewestRecording();
}

}  // namespace

void RunInBrowser(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    WebHost host(argc, argv);
    host.keyboardLetters = kCp852PolishLetters;
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = ChosenLetters;
    std::vector<std::string> folders;
    for (const std::optional<std::string>& folder : {StateFolder(), DataFolder()}) {
        if (folder) folders.push_back(*folder);
    }
    std::optional<std::string> storageFault;
    if (auto fault = LoadBrowserStorage(folders)) {
        storageFault = "semator: " + *fault + "; the shifts are kept only while the page is open";
    }
    OfferNewestRecording();
    // A page has no shell to go back to: the end of one game offers the next.
    for (;;) {
        RunOnce(host, arguments, storageFault);
        host.Write("\r\nSemator has ended. Press any key to play again.");
        host.AwaitAnyKey();
        // A clean terminal for the next game, nothing left to scroll back to.
        host.Write("\x1b[2J\x1b[3J\x1b[H");
    }
}

}  // namespace semator
