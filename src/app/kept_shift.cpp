#include "app/kept_shift.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/score_table.h"
#include "app/shift_words.h"
#include "app/usage.h"
#include "base/shown_text.h"
#include "host/state_files.h"
#include "par/par.h"
#include "recording/recording_host.h"
#include "shell/program.h"
#include "shell/shift_tally.h"

namespace semator {

namespace {
// A score table larger than this is not read.
constexpr std::size_t kLargestScoreTable = 16 << 20;
}  // namespace

ScoreLine ScoreLineOf(const PlayedShift& shift, const std::optional<std::string>& recordingName) {
    ScoreLine line;
    line.ended = DateTimeText(shift.ended, false);
    line.seedCode = shift.seedCode.value_or("");
    line.totalDelay = shift.totalDelay;
    line.par = shift.par;
    line.speeds = shift.speeds;
    line.seconds = shift.seconds;
    line.recording = recordingName.value_or("");
    return line;
}

KeptShift KeepShift(const PlayedShift& shift, const std::optional<std::string>& stateFolder,
                    const std::optional<std::string>& dataFolder, int processId) {
    KeptShift kept;
    const std::string noFolder =
        "semator: no folder to keep the shift in: neither XDG_STATE_HOME nor HOME is an absolute path";
    if (shift.recording.empty()) {
        kept.faults.push_back("semator: the shift was too long to be recorded");
    } else if (!stateFolder) {
        kept.faults.push_back(noFolder);
    } else if (auto fault = MakeFolders(*stateFolder)) {
        kept.faults.push_back("semator: the shift was not recorded: " + *fault);
    } else {
        const std::string path = *stateFolder + "/" + kRecordingPrefix + FileStamp(shift.started) + "-" +
                                 std::to_string(processId) + kRecordingSuffix;
        if (auto written = WriteWholeFile(path, shift.recording, 0600)) {
            kept.faults.push_back("semator: the shift was not recorded: " + *written);
        } else {
            kept.recordingPath = path;
            KeepNewest(*stateFolder, kRecordingPrefix, kRecordingSuffix, kRecordingsKept);
        }
    }
    if (!shift.ranToItsEnd || shift.practice) return kept;
    if (!dataFolder) {
        kept.faults.push_back(
            "semator: no folder for the score table: neither XDG_DATA_HOME nor HOME is an absolute path");
    } else if (auto fault = MakeFolders(*dataFolder)) {
        kept.faults.push_back("semator: the score was not kept: " + *fault);
    } else {
        std::optional<std::string> recordingName;
        if (kept.recordingPath) recordingName = kept.recordingPath->substr(kept.recordingPath->rfind('/') + 1);
        if (auto added =
                AppendLine(*dataFolder + "/" + kScoresName, ScoreLineText(ScoreLineOf(shift, recordingName)))) {
            kept.faults.push_back("semator: the score was not kept: " + *added);
        }
    }
    return kept;
}

std::string ResultLine(const PlayedShift& shift, const KeptShift& kept) {
    std::string line = "semator: total delay " + std::to_string(shift.totalDelay) + " minutes";
    if (shift.par) {
        const long avoidable = shift.totalDelay - *shift.par;
        line += ", par " + std::to_string(*shift.par);
        if (avoidable <= 0) {
            line += " (none avoidable)";
        } else {
            line += " (" + std::to_string(avoidable) + " avoidable";
            if (!shift.costliestTrain.empty()) {
                line += "; " + shift.costliestTrain + " lost " + std::to_string(shift.costliestLost);
            }
            line += ")";
        }
    }
    if (shift.seedCode) line += ", seed " + *shift.seedCode;
    if (shift.demo) {
        line += ", a demo, not kept";
    } else if (shift.practice) {
        line += ", taken over in a replay, not scored";
        line += kept.recordingPath ? ", recording " + *kept.recordingPath : std::string(", not recorded");
    } else {
        line += kept.recordingPath ? ", recording " + *kept.recordingPath : std::string(", not recorded");
    }
    return line;
}

void FindParOf(PlayedShift& shift, const ShiftResult& result) {
    if (!shift.ranToItsEnd) return;
    const Par par = FindPar(FactsOf(result));
    shift.par = par.minutes;
    if (const std::optional<TrainAgainstPar> costliest = CostliestTrain(TrainsAgainstParOf(result, par))) {
        shift.costliestTrain = result.trains[costliest->train].number;
        shift.costliestLost = costliest->Lost();
    }
}

PlayedShift PlayedShiftOf(const ShiftResult& result) {
    PlayedShift shift;
    shift.ranToItsEnd = result.RanToItsEnd();
    shift.totalDelay = result.totalDelayMinutes;
    shift.speeds = SpeedsText(result.speedsUsed);
    FindParOf(shift, result);
    return shift;
}

RecordedShift PlayRecordedShift(const HostRun& run, const std::optional<std::string>& seedCode, bool demo) {
    const LocalTime started = LocalTimeNow();
    const auto start = std::chrono::steady_clock::now();
    std::optional<ShiftResult> result;
    std::vector<std::uint8_t> recording;
    const int code = run([&](Host& host) {
        if (demo) {
            result = PlayShift(host, seedCode, true);
        } else {
            RecordingHost recorder(host, {std::string(Version()), seedCode.value_or(""), DateTimeText(started, true)});
            result = PlayShift(recorder, seedCode);
            if (!result->unwoundBy) recording = recorder.Finish().value_or(std::vector<std::uint8_t>{});
        }
        if (result->unwoundBy) std::rethrow_exception(result->unwoundBy);
        return result->exitCode;
    });
    // A program that ended without a shift (the help, a video mode it cannot draw in) or a
    // terminal that went away leaves nothing to keep.
    if (!result || result->unwoundBy || !result->Begun()) return {code, std::nullopt};
    PlayedShift shift = PlayedShiftOf(*result);
    shift.seedCode = seedCode;
    shift.demo = demo;
    shift.started = started;
    shift.ended = LocalTimeNow();
    shift.seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    shift.recording = std::move(recording);
    return {code, std::move(shift)};
}

int PrintScores(const std::optional<std::string>& seedCode) {
    const std::optional<std::string> folder = DataFolder();
    if (!folder) {
        std::fprintf(stderr,
                     "semator: no folder for the score table: neither XDG_DATA_HOME nor HOME is an absolute path\n");
        return 1;
    }
    const std::string path = *folder + "/" + kScoresName;
    auto bytes = ReadWholeFile(path, kLargestScoreTable);
    std::vector<ScoreLine> lines;
    if (auto* fault = std::get_if<FileFault>(&bytes)) {
        if (!fault->missing) {
            std::fprintf(stderr, "semator: %s: %s\n", ShownText(path).c_str(), ShownText(fault->what).c_str());
            return 1;
        }
    } else {
        const auto& data = std::get<std::vector<std::uint8_t>>(bytes);
        lines = ParseScoreFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    if (seedCode) std::erase_if(lines, [&](const ScoreLine& l) { return l.seedCode != *seedCode; });
    if (lines.empty()) {
        std::printf("No shift %shas been played to its end yet (the table is %s).\n",
                    seedCode ? ("with the seed " + *seedCode + " ").c_str() : "", path.c_str());
    } else {
        std::fputs(ScoreTableText(lines).c_str(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace semator
