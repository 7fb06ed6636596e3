#include "app/web_main.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/kept_shift.h"
#include "app/launch.h"
#include "app/local_time.h"
#include "app/page_watch.h"
#include "app/score_table.h"
#include "app/station_pointer.h"
#include "app/usage.h"
#include "base/switches.h"
#include "browser/browser_storage.h"
#include "browser/web_host.h"
#include "host/state_files.h"
#include "polish/code_page.h"
#include "shell/pointer_at_the_station.h"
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

// The page's own lines, in the game's language; each fits a row of the screen.
struct PageTexts {
    const char* ended;
    const char* watched;  // the end of a replay the page watched
    const char* terminalOnly;
    const char* tooLong;
    const char* shiftNotKept;  // the recording was not kept (nor, maybe, the score): then why
    const char* scoreNotKept;  // the recording was kept, the score was not: then why
    const char* full;
    const char* unavailable;
    const char* failed;
    const char* offered;  // after the shift's line
};

constexpr PageTexts kPolishTexts{
    "Gra skończona. Naciśnij dowolny klawisz, aby zagrać ponownie.",
    "Powtórka skończona. Naciśnij dowolny klawisz, aby obejrzeć ją ponownie.",
    "semator: powtórki i tabelę wyników pokazuje program w terminalu; strona daje do pobrania ostatnie nagranie",
    "Zmiana była za długa, by ją nagrać.",
    "Nie zachowano zmiany: ",
    "Nie zachowano wyniku zmiany: ",
    "przeglądarka nie ma miejsca",
    "przeglądarka nic nie trzyma",
    "błąd pamięci przeglądarki",
    ". Nagranie jest pod ekranem.",
};

constexpr PageTexts kEnglishTexts{
    "Semator has ended. Press any key to play again.",
    "The replay has ended. Press any key to watch it again.",
    "semator: replays and the score table are shown by the program in a terminal; "
    "the page offers the latest recording to download",
    "The shift was too long to be recorded.",
    "The shift was not kept: ",
    "The shift's score was not kept: ",
    "the browser has no room left",
    "the browser keeps nothing here",
    "the browser's storage failed",
    ". Its recording is below.",
};

const PageTexts& TextsFor(const std::vector<std::string>& arguments) {
    return SwitchNumber(arguments, "/EN"_cp) != 0 ? kEnglishTexts : kPolishTexts;
}

// Offers the page the newest recording the browser's storage holds, if there is one.
void OfferNewestRecording() {
    const std::optional<std::string> folder = StateFolder();
    if (!folder) return;
    if (auto file = NewestStoredFile(*folder, kRecordingPrefix, kRecordingSuffix, kLargestOffer)) {
        OfferDownload(file->name, file->bytes);
    }
}

// Keeps the shift in the browser's storage: its recording, then its score line when it ran to
// its end, each a change of its own. The recording is offered to download whether kept or not;
// what could not be kept is one line on the page.
void KeepInBrowser(WebHost& host, const PlayedShift& shift, const PageTexts& texts) {
    if (shift.recording.empty()) {
        host.Write(std::string(texts.tooLong) + "\r\n");
        TellPage(texts.tooLong);
        return;
    }
    const std::optional<std::string> stateFolder = StateFolder();
    const std::optional<std::string> dataFolder = DataFolder();
    const std::string stem = kRecordingPrefix + FileStamp(shift.started);
    std::optional<std::string> recordingName;
    std::optional<StorageFault> recordingFault = StorageFault::kUnavailable;
    if (stateFolder) {
        auto stored =
            StoreNewFile(*stateFolder, kRecordingPrefix, stem, kRecordingSuffix, shift.recording, kRecordingsKept);
        if (auto* name = std::get_if<std::string>(&stored)) {
            recordingName = *name;
            recordingFault.reset();
        } else {
            recordingFault = std::get<StorageFault>(stored);
        }
    }
    OfferDownload(recordingName.value_or(stem + "-1" + kRecordingSuffix), shift.recording);
    std::optional<StorageFault> scoreFault;
    // Scored as in a terminal: a shift that ran to its end and was no practice.
    if (shift.ranToItsEnd && !shift.practice) {
        TellPageShiftScored();
        scoreFault = dataFolder ? StoreLine(*dataFolder, kScoresName, ScoreLineText(ScoreLineOf(shift, recordingName)))
                                : StorageFault::kUnavailable;
    }
    if (!recordingFault && !scoreFault) return;
    std::string line = recordingFault ? texts.shiftNotKept : texts.scoreNotKept;
    switch (recordingFault.value_or(scoreFault.value_or(StorageFault::kFailed))) {
        case StorageFault::kFull: line += texts.full; break;
        case StorageFault::kUnavailable: line += texts.unavailable; break;
        case StorageFault::kFailed: line += texts.failed; break;
    }
    line += recordingFault ? texts.offered : ".";
    host.Write(line + "\r\n");
    TellPage(line);
}

// The program on the page's terminal, cleared for the page once it ends; its exit code.
int OnThePage(WebHost& host, const std::function<int(Host&)>& program) {
    const int code = program(host);
    host.Close();
    return code;
}

// One run of the program, as a shell would start it with these arguments; the line that ends it.
const char* RunOnce(WebHost& host, const std::vector<std::string>& arguments, const PageTexts& texts) {
    if (const std::optional<std::string> answer = UnixAnswer(arguments)) {
        host.Write(WithCarriageReturns(*answer));
        return texts.ended;
    }
    const auto parsed = ParseLaunch(arguments, LocalTimeNow());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        host.Write(*error + "\r\n");
        return texts.ended;
    }
    const Launch& launch = std::get<Launch>(parsed);
    const HostRun onThePage = [&](const std::function<int(Host&)>& program) { return OnThePage(host, program); };
    if (launch.mode == LaunchMode::kReplay && !launch.castPath &&
        WatchOnThePage(host, onThePage, launch,
                       [&](const PlayedShift& continued) { KeepInBrowser(host, continued, texts); })) {
        return texts.watched;
    }
    if (launch.mode != LaunchMode::kPlay) {
        host.Write(std::string(texts.terminalOnly) + "\r\n");
        return texts.ended;
    }
    // A demo is the signalman's shift: watched, not kept.
    if (launch.demo) {
        OnThePage(host, [&](Host& demo) { return RunProgram(demo, launch.seedCode, true); });
        return texts.ended;
    }
    const RecordedShift played = PlayRecordedShift(onThePage, launch.seedCode);
    // The page's own link offers the recording: no result line, only what could not be kept.
    if (played.shift) KeepInBrowser(host, *played.shift, texts);
    return texts.ended;
}

}  // namespace

}  // namespace semator

// For the page: whether a tap on the cell is for an element of the station (the page sends it to
// the game as a press) rather than for the phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE int semator_points_at(int column, int row) {
    return semator::StationElementAt(column, row) ? 1 : 0;
}

namespace semator {

void RunInBrowser(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    WebHost host(argc, argv);
    host.keyboardLetters = kCp852PolishLetters;
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = ChosenLetters;
    const PageTexts& texts = TextsFor(arguments);
    OfferNewestRecording();
    // A page has no shell to go back to: the end of one game offers the next.
    for (;;) {
        // Pointing and touch are the page's own: each game has a pointer of its own.
        host.pointer = StationPointer();
        const char* ended = RunOnce(host, arguments, texts);
        host.Write(std::string("\r\n") + ended);
        host.AwaitAnyKey();
        // A clean terminal for the next game, nothing left to scroll back to.
        host.Write("\x1b[2J\x1b[3J\x1b[H");
    }
}

}  // namespace semator
