#pragma once
// A shift played in the terminal and what is kept of it: its recording in the state folder (the
// newest 20, and every one the score table names), its line in the score table when it ran to
// its end, and a line of its result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/local_time.h"
#include "app/score_table.h"
#include "shell/shift_result.h"

namespace semator {

class Host;

inline constexpr std::size_t kRecordingsKept = 20;
inline constexpr const char* kRecordingPrefix = "shift-";
inline constexpr const char* kRecordingSuffix = ".rec";
inline constexpr const char* kScoresName = "scores";
// The recordings the game wrote into the state folder, in the order it wrote them: only these are
// pruned.
inline constexpr const char* kRecordingLedger = "recordings";

struct PlayedShift {
    std::optional<std::string> seedCode;
    LocalTime started;
    LocalTime ended;
    long seconds = 0;          // real time from the start to the end
    bool ranToItsEnd = false;  // the clock passed 12:05
    long totalDelay = 0;
    std::string speeds;
    int level = 1;                        // of late running
    std::vector<std::uint8_t> recording;  // empty: the shift was too long to record
    std::optional<long> par;              // the least total any player could have reached in it
    std::string costliestTrain;           // the train that lost the most minutes against the par
    long costliestLost = 0;
    bool demo = false;  // the signalman played it: watched, not kept
    // Taken over in a replay: recorded as a shift of its own, not scored, since its first part was
    // played by whoever played the recording.
    bool practice = false;
};

struct KeptShift {
    std::optional<std::string> recordingPath;
    std::vector<std::string> faults;  // one line for each thing that could not be kept
};

// Keeps the shift in the folders (none: there is no folder for it).
KeptShift KeepShift(const PlayedShift& shift, const std::optional<std::string>& stateFolder,
                    const std::optional<std::string>& dataFolder, int processId);
// The shift's line in the score table, naming its recording (none: it was not kept).
ScoreLine ScoreLineOf(const PlayedShift& shift, const std::optional<std::string>& recordingName);
// "semator: total delay 42 minutes, par 36 (6 avoidable; E 319 lost 4), seed TATRY, recording
// /home/.../shift-....rec"
std::string ResultLine(const PlayedShift& shift, const KeptShift& kept);
// The par of the shift, when it ran to its end, with its costliest train.
void FindParOf(PlayedShift& shift, const ShiftResult& result);
// What is kept of a shift, from what it came to.
PlayedShift PlayedShiftOf(const ShiftResult& result);

// Runs the program on a host it provides: the exit code of the program.
using HostRun = std::function<int(const std::function<int(Host&)>& program)>;
struct RecordedShift {
    int code = 0;
    std::optional<PlayedShift> shift;  // none: the program ended without a shift to keep
};
// The game played through a recording of it on the host that run gives (a demo without one),
// with its par when it ran to its end.
RecordedShift PlayRecordedShift(const HostRun& run, const std::optional<std::string>& seedCode, bool demo = false);

// /SCORES: the score table on standard output (with a seed, only that seed's shifts; with a level,
// only that level's).
int PrintScores(const std::optional<std::string>& seedCode, const std::optional<Byte>& level = std::nullopt);

}  // namespace semator
