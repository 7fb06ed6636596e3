#pragma once
// Recordings played back: checked without a terminal (/VERIFY=), watched in the terminal
// (/REPLAY=), or written as a cast (/REPLAY= with /CAST=).

#include <optional>
#include <string>
#include <variant>

#include "recording/recording.h"
#include "recording/replay_host.h"

namespace semator {

// Exit codes of a replay: the recording went out of step; the file is no sound recording.
inline constexpr int kExitOutOfStep = 1;
inline constexpr int kExitBadRecording = 2;

// The recording in the file, or one line that names the file and says what is wrong with it.
std::variant<RecordingReader, std::string> LoadRecording(const std::string& path);

struct ReplayOutcome {
    int exitCode = 0;                    // the program's
    std::optional<OutOfStep> outOfStep;  // where the program and the recording parted
};
// Plays the recording to the game with its seed; afterwards the game's state is the shift's.
ReplayOutcome ReplayRecording(RecordingReader& recording, ReplayViewer* viewer);
// "semator: FILE: out of step at tick 845 (07:02): WHAT", the tick where the game stands now.
std::string OutOfStepLine(const std::string& path, const OutOfStep& outOfStep);
// What /VERIFY= prints of a shift replayed in step: the seed, the total delay, each train.
std::string VerifyReport(const std::string& path, const RecordingHeader& header);

// The switches' programs; each returns the exit code.
int VerifyRecordingFile(const std::string& path);
int WriteCastOf(const std::string& path, const std::string& castPath);

}  // namespace semator
