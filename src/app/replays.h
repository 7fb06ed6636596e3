#pragma once
// Recordings played back: checked without a terminal (/VERIFY=), watched in the terminal
// (/REPLAY=), or written as a cast (/REPLAY= with /CAST=).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <functional>
#include <memory>

#include "app/kept_shift.h"
#include "coach/went_wrong.h"
#include "recording/recording.h"
#include "recording/replay_host.h"
#include "recording/take_over_host.h"
#include "shell/shift_result.h"

namespace semator {

// Exit codes of a replay: the recording went out of step; the file is no sound recording.
inline constexpr int kExitOutOfStep = 1;
inline constexpr int kExitBadRecording = 2;

// The recording in the bytes, or what is wrong with them ("damaged: ...", "a recording of semator
// 1.0.0, and this is ..."), without a file's name.
std::variant<RecordingReader, std::string> OpenRecording(std::vector<std::uint8_t> bytes);
// The recording in the file, or one line that names the file and says what is wrong with it.
std::variant<RecordingReader, std::string> LoadRecording(const std::string& path);

struct ReplayOutcome {
    int exitCode = 0;                    // the program's
    std::optional<OutOfStep> outOfStep;  // where the program and the recording parted
    ShiftResult shift;                   // what the shift came to, or had come to when they parted
    // The tick at which they parted: the clock as the game read the event that differed.
    Tick OutOfStepAt() const { return shift.clock; }
};
// Plays the recording to the game with its seed. Whatever else of the viewer unwinds the program
// (a player who leaves the replay) goes on unwinding.
ReplayOutcome ReplayRecording(RecordingReader& recording, ReplayViewer* viewer);
// The same on a replay host of the caller's (one that bounds the work of a replay, say).
ReplayOutcome ReplayOn(ReplayHost& host, const RecordingHeader& header);
// A replay the one watching may take over: the recording plays to the game through the viewer
// made for the live host, until the viewer asks the take-over (the key T); from then on the live
// host plays on. The shift is recorded from its start, the replayed part as it was given, so that
// the recording of a shift taken over replays in step on its own.
struct TakeOverOutcome {
    int exitCode = 0;
    std::optional<OutOfStep> outOfStep;    // the replay parted from its recording before a take-over
    Tick outOfStepAt = kShiftStart;        // the clock as it did
    bool left = false;                     // the one watching left
    std::optional<PlayedShift> continued;  // the shift taken over, played on to its end
};
using ViewerFor = std::function<std::unique_ptr<ReplayViewer>(Host& live, TakeOverRequest& request)>;
// beforeLook: as the take-over host's, until the take-over.
TakeOverOutcome ReplayOrTakeOver(RecordingReader& recording, const HostRun& run, const ViewerFor& viewerFor,
                                 const std::function<void()>& beforeLook = nullptr);

// A recording watched on a live host at its pace (run puts the program on it): from the game time
// given it runs without waiting and stops there for a key; with the coach it runs at once to where
// the shift went wrong and says there what went wrong and what would have been better. T takes the
// game over, and the shift played on comes back to be kept as a shift of its own.
struct WatchedRecording {
    int exitCode = 0;
    // What to tell the one watching once the screen is back (each one line): the replay went out
    // of step, the recording ends before the time asked for, the coach found nothing to say.
    std::vector<std::string> lines;
    std::optional<PlayedShift> continued;  // the shift taken over, played on to its end
};
WatchedRecording WatchRecording(RecordingReader& recording, const std::string& path, const HostRun& run,
                                std::optional<Tick> from, bool coach);

// Where the recorded shift went wrong: the moment just before the least delay still reachable
// first went up, found by replaying it on virtual time and searching from each moment it passed,
// with the facts of its shift (its seed's late running, or the recording's own); none when it
// never went up, or the recording goes out of step.
struct WentWrongInRecording {
    Moment at;
    WentWrong wrong;
    ShiftFacts facts;
};
std::optional<WentWrongInRecording> WhereItWentWrong(RecordingReader recording);

// "semator: FILE: out of step at tick 845 (07:02): WHAT"; the outcome is one out of step.
std::string OutOfStepLine(const std::string& path, const ReplayOutcome& outcome);
// What /VERIFY= prints of a shift replayed in step: the seed, the total delay, each train.
std::string VerifyReport(const std::string& path, const RecordingHeader& header, const ShiftResult& shift);

// The switches' programs; each returns the exit code.
int VerifyRecordingFile(const std::string& path);
int WriteCastOf(const std::string& path, const std::string& castPath);

}  // namespace semator
