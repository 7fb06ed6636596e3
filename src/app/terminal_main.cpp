#include "app/terminal_main.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "app/board_play.h"
#include "app/kept_shift.h"
#include "app/launch.h"
#include "app/replays.h"
#include "app/shift_words.h"
#include "app/station_pointer.h"
#include "app/usage.h"
#include "base/shown_text.h"
#include "host/state_files.h"
#include "pc/program_exit.h"
#include "polish/code_page.h"
#include "shell/program.h"
#include "terminal/terminal_host.h"

namespace semator {

namespace {
// Exit code for arguments the program cannot take.
constexpr int kExitBadArguments = 2;
constexpr const char kOutOfMemory[] = "semator: out of memory\n";

// Memory ran out where nothing can be unwound any more (not even an exception can be made): the
// terminal back, the cause said, and the exit of a program out of memory.
[[noreturn]] void OutOfMemory() {
    TerminalHost::GiveTerminalBackNow();
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kOutOfMemory, sizeof kOutOfMemory - 1);
    _exit(pc::kExitOutOfMemory);
}

// The result line on standard output, and the exit code: one that cannot be written is no success.
int WithResultLine(int code, const std::string& line) {
    if (Wrote(stdout, line + "\n")) return code;
    const int failed = CannotWriteOutput();
    return code == 0 ? failed : code;
}

// A shift in this terminal, recorded and kept (a demo is neither), and with a board, submitted to
// it when it ran to its end; the program's exit code.
int PlayKeptShift(int argc, char** argv, const std::optional<std::string>& seedCode, bool demo, const Launch& launch) {
    const RecordedShift played = PlayRecordedShift(
        [&](const std::function<int(Host&)>& program) { return RunInTerminalWith(argc, argv, program, true); },
        seedCode, demo);
    if (!played.shift) return played.code;
    const PlayedShift& shift = *played.shift;
    const KeptShift kept =
        demo ? KeptShift{} : KeepShift(shift, StateFolder(), DataFolder(), static_cast<int>(getpid()));
    // The result goes with the shifts to share, and wherever standard output is no terminal: a
    // plain game leaves the terminal as it found it.
    const int code = seedCode || isatty(STDOUT_FILENO) != 1
                         ? WithResultLine(played.code, ShownText(ResultLine(shift, kept)))
                         : played.code;
    for (const std::string& fault : kept.faults) std::fprintf(stderr, "%s\n", ShownText(fault).c_str());
    if (!launch.board || demo) return code;
    if (!shift.ranToItsEnd || shift.recording.empty()) {
        std::fprintf(stderr, "semator: board: only a shift played to its end is submitted\n");
        return code;
    }
    const int submitted =
        SubmitPlayedShift(*launch.board, shift.recording, shift.totalDelay, kept.recordingPath, launch.player);
    return code != 0 ? code : submitted;
}

// A recording watched in this terminal (see WatchRecording); the shift taken over is kept as a
// shift of its own.
int ReplayInTerminal(int argc, char** argv, const std::string& path, std::optional<Tick> from, bool coach) {
    auto loaded = LoadRecording(path);
    if (auto* fault = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "%s\n", ShownText(*fault).c_str());
        return kExitBadRecording;
    }
    const WatchedRecording watched = WatchRecording(
        std::get<RecordingReader>(loaded), path,
        [&](const std::function<int(Host&)>& program) { return RunInTerminalWith(argc, argv, program); }, from, coach);
    for (const std::string& line : watched.lines) std::fprintf(stderr, "%s\n", ShownText(line).c_str());
    if (!watched.continued) return watched.exitCode;
    const KeptShift kept = KeepShift(*watched.continued, StateFolder(), DataFolder(), static_cast<int>(getpid()));
    const int code = WithResultLine(watched.exitCode, ShownText(ResultLine(*watched.continued, kept)));
    for (const std::string& fault : kept.faults) std::fprintf(stderr, "%s\n", ShownText(fault).c_str());
    return code;
}

}  // namespace

int RunInTerminalWith(int argc, char** argv, const std::function<int(Host&)>& program, bool stationPointer) {
    std::set_new_handler(OutOfMemory);
    TerminalHost host(argc, argv);
    host.keyboardLetters = kCp852PolishLetters;
    if (stationPointer && host.Mouse()) host.pointer = StationPointer();
    // The adapter's font holds the Polish letters where the chosen code page keeps them.
    host.fontLetters = ChosenLetters;
    const int code = RunOnTerminal(host, program);
    if (code == pc::kExitOutOfMemory) std::fputs(kOutOfMemory, stderr);
    return code;
}

int RunInTerminal(int argc, char** argv) {
    // From the first allocation on: a shift takes memory before the terminal too.
    std::set_new_handler(OutOfMemory);
    // --help, -h and --version are answered as any Unix program does, before the game's machine
    // starts: no terminal needed.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (const std::optional<int> code = AnswerUnixOption(arguments, stdout)) return *code;
    const auto parsed = ParseLaunch(arguments, LocalTimeNow());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", ShownText(*error).c_str());
        return kExitBadArguments;
    }
    const Launch& launch = std::get<Launch>(parsed);
    switch (launch.mode) {
        case LaunchMode::kScores: return PrintScores(launch.seedCode, launch.level);
        case LaunchMode::kVerify: return VerifyRecordingFile(launch.recordingPath);
        case LaunchMode::kReplay:
            if (launch.castPath) return WriteCastOf(launch.recordingPath, *launch.castPath);
            return ReplayInTerminal(argc, argv, launch.recordingPath, launch.from, launch.coach);
        case LaunchMode::kBoard: return PrintDayBoard(*launch.board, LocalTimeNow());
        case LaunchMode::kSubmit: return SubmitRecordingFile(*launch.board, launch.recordingPath, launch.player);
        case LaunchMode::kPlay: break;
    }
    return PlayKeptShift(argc, argv, launch.seedCode, launch.demo, launch);
}

}  // namespace semator
