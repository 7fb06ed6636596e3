/*
 * Plays a shift, keeps what is worth keeping of it, and words the result. PlayRecordedShift runs
 * the game and gathers a PlayedShift; KeepShift writes its recording to the state folder and its
 * score line to the data folder; ResultLine then needs the KeptShift to tell where the recording
 * went. The score table ties the two folders together: its lines name recordings, and pruning
 * spares those named. PrintScores reads the same table back.
 */
#include "app/kept_shift.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <set>
#include <variant>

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

// A score line longer than this is damaged.
constexpr std::size_t kLongestScoreLine = 4096;

// The score table's lines (of one seed, if given), read a line at a time: a table of any length
// the program wrote is read. None, with what went wrong, when the file is there but unreadable.
std::variant<std::vector<ScoreLine>, FileFault> ReadScoreTable(const std::string& folder,
                                                               const std::optional<std::string>& seedCode) {
    std::vector<ScoreLine> lines;
    auto opened = OwnFolder::OpenExisting(folder);
    if (auto* fault = std::get_if<FileFault>(&opened)) {
        // A folder not there yet means no scores so far, an empty table and not a fault; a missing
        // file is treated likewise below.
        if (fault->missing) return lines;
        return *fault;
    }
    const auto fault = ForEachLine(std::get<OwnFolder>(opened), kScoresName, kLongestScoreLine,
                                   [&](std::string_view text, bool damaged) {
                                       // Damaged lines, and those that do not parse, are skipped,
                                       // so one bad line does not hide the others.
                                       if (damaged) return;
                                       std::optional<ScoreLine> line = ParseScoreLine(text);
                                       if (line && (!seedCode || line->seedCode == *seedCode))
                                           lines.push_back(std::move(*line));
                                   });
    if (fault && !fault->missing) return *fault;
    return lines;
}

// The recordings the score table names: never pruned. None when the table cannot be read, which
// spares every recording.
std::optional<std::set<std::string>> RecordingsScored(const std::optional<std::string>& dataFolder) {
    // With no data folder there is no table to name anything, so the set is empty and spares
    // nothing, unlike an unreadable table.
    std::set<std::string> names;
    if (!dataFolder) return names;
    auto table = ReadScoreTable(*dataFolder, std::nullopt);
    if (std::holds_alternative<FileFault>(table)) return std::nullopt;
    for (const ScoreLine& line : std::get<std::vector<ScoreLine>>(table)) {
        if (!line.recording.empty()) names.insert(line.recording);
    }
    return names;
}

// The first attempt has no number and the next ones count from 2: attempt 1 adds "-2", attempt 2
// adds "-3".
std::string RecordingName(const PlayedShift& shift, int processId, int attempt) {
    std::string name = kRecordingPrefix + FileStamp(shift.started) + "-" + std::to_string(processId);
    // Another game of the same second and process number (another pid namespace) has the name.
    if (attempt > 0) name += "-" + std::to_string(attempt + 1);
    return name + kRecordingSuffix;
}

}  // namespace

// The recording is stored as its bare name, not its path, because KeepShift compares that name
// with the ones offered for pruning. It is empty when nothing was recorded.
ScoreLine ScoreLineOf(const PlayedShift& shift, const std::optional<std::string>& recordingName) {
    ScoreLine line;
    line.ended = DateTimeText(shift.ended, false);
    line.seedCode = shift.seedCode.value_or("");
    line.totalDelay = shift.totalDelay;
    line.par = shift.par;
    line.speeds = shift.speeds;
    line.level = shift.level;
    line.seconds = shift.seconds;
    line.recording = recordingName.value_or("");
    return line;
}

// A fault in one step is collected and the next step still runs, so a shift that could not be
// recorded can still be scored. The recording goes first because the score line carries the name
// it was finally given.
KeptShift KeepShift(const PlayedShift& shift, const std::optional<std::string>& stateFolder,
                    const std::optional<std::string>& dataFolder, int processId) {
    KeptShift kept;
    const std::string noFolder =
        "semator: no folder to keep the shift in: neither XDG_STATE_HOME nor HOME is an absolute path";
    std::optional<OwnFolder> recordings;
    std::optional<std::string> recordingName;
    // Empty is what PlayRecordedShift leaves when the recorder's Finish gives nothing.
    if (shift.recording.empty()) {
        kept.faults.push_back("semator: the shift was too long to be recorded");
    } else if (!stateFolder) {
        kept.faults.push_back(noFolder);
    } else if (auto opened = OwnFolder::Open(*stateFolder); auto* fault = std::get_if<std::string>(&opened)) {
        kept.faults.push_back("semator: the shift was not recorded: " + *fault);
    } else {
        // Moved out of the branch because the ledger and the pruning at the end use the same
        // folder.
        recordings.emplace(std::move(std::get<OwnFolder>(opened)));
        auto written = WriteNewFile(
            *recordings, [&](int attempt) { return RecordingName(shift, processId, attempt); }, shift.recording, 0600);
        if (auto* fault = std::get_if<FileFault>(&written)) {
            kept.faults.push_back("semator: the shift was not recorded: " + fault->what);
        } else {
            recordingName = std::get<std::string>(written);
            kept.recordingPath = recordings->PathOf(*recordingName);
        }
    }
    // A shift broken off or taken over in a replay gets no score line, though its recording above
    // is kept.
    if (shift.ranToItsEnd && !shift.practice) {
        if (!dataFolder) {
            kept.faults.push_back(
                "semator: no folder for the score table: neither XDG_DATA_HOME nor HOME is an absolute path");
        } else if (auto opened = OwnFolder::Open(*dataFolder); auto* fault = std::get_if<std::string>(&opened)) {
            kept.faults.push_back("semator: the score was not kept: " + *fault);
        } else if (auto added = AppendLine(std::get<OwnFolder>(opened), kScoresName,
                                           ScoreLineText(ScoreLineOf(shift, recordingName)))) {
            kept.faults.push_back("semator: the score was not kept: " + *added);
        }
    }
    // Named in the ledger after its score line is in the table, so that whoever prunes and sees
    // the name sees the line too; a ledger that cannot be written only keeps the file for good.
    if (recordingName && !RememberWritten(*recordings, kRecordingLedger, *recordingName)) {
        // Three states: the outer optional is empty until the table has been read, the inner one
        // when it could not be read, otherwise the names. The table is read at the first question
        // and that answer serves the rest.
        std::optional<std::optional<std::set<std::string>>> scored;
        PruneWritten(*recordings, kRecordingLedger, kRecordingsKept, [&](const std::string& name) {
            if (!scored) scored = RecordingsScored(dataFolder);
            // True spares the file: either the table could not be read, or it names this
            // recording.
            return !*scored || (*scored)->count(name) != 0;
        });
    }
    return kept;
}

// For a total of 57 and a par of 42 the middle part reads ", par 42 (15 avoidable; " and then the
// costliest train with its loss. Without a par, as for a shift broken off, that part is left out.
std::string ResultLine(const PlayedShift& shift, const KeptShift& kept) {
    std::string line = "semator: total delay " + MinutesText(shift.totalDelay);
    if (shift.par) {
        const long avoidable = shift.totalDelay - *shift.par;
        line += ", par " + std::to_string(*shift.par);
        // A total below the par counts as none avoidable too, so no negative number is shown.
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
    if (shift.level != 1) line += ", level " + std::to_string(shift.level);
    // Tested before practice, so a demo's line does not look at what was kept.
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

// A shift broken off keeps an empty par, since its delays are not those of a whole shift. When no
// train is costliest, its name stays empty and ResultLine leaves it out.
void FindParOf(PlayedShift& shift, const ShiftResult& result) {
    if (!shift.ranToItsEnd) return;
    const Par par = FindPar(FactsOf(result));
    shift.par = par.minutes;
    if (const std::optional<TrainAgainstPar> costliest = CostliestTrain(TrainsAgainstParOf(result, par))) {
        shift.costliestTrain = result.trains[costliest->train].number;
        shift.costliestLost = costliest->Lost();
    }
}

// Fills in what the result alone can tell; the seed, times, demo mark and recording are added by
// PlayRecordedShift. FindParOf must come after ranToItsEnd is set, as it returns at once without
// it.
PlayedShift PlayedShiftOf(const ShiftResult& result) {
    PlayedShift shift;
    shift.ranToItsEnd = result.RanToItsEnd();
    shift.totalDelay = result.totalDelayMinutes;
    shift.speeds = SpeedsText(result.speedsUsed);
    shift.level = result.lateRunningLevel;
    FindParOf(shift, result);
    return shift;
}

RecordedShift PlayRecordedShift(const HostRun& run, const std::optional<std::string>& seedCode, bool demo) {
    const LocalTime started = LocalTimeNow();
    // The length is measured on the steady clock, because the local time may be set forward or
    // back during play; the local times only serve as stamps.
    const auto start = std::chrono::steady_clock::now();
    // Both live outside the lambda because it can hand back only an exit code through run.
    std::optional<ShiftResult> result;
    std::vector<std::uint8_t> recording;
    const int code = run([&](Host& host) {
        // A demo plays straight on the host with no recorder, so its recording stays empty.
        if (demo) {
            result = PlayShift(host, seedCode, true);
        } else {
            // The game gets the recorder in place of the host. The start time in its heading is
            // the one that later goes into the file's name.
            RecordingHost recorder(host, {std::string(Version()), seedCode.value_or(""), DateTimeText(started, true)});
            result = PlayShift(recorder, seedCode);
            // A recording that could not be finished becomes empty, which KeepShift reports. A
            // shift that was unwound is not finished at all.
            if (!result->unwoundBy) recording = recorder.Finish().value_or(std::vector<std::uint8_t>{});
        }
        // PlayShift hands back the exception that unwound it instead of letting it out; it is
        // thrown again here so that run meets it as if it had come straight from the game.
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

// An empty table is an answer and returns 0; only a missing folder, an unreadable table or a
// failed write is a failure.
int PrintScores(const std::optional<std::string>& seedCode, const std::optional<Byte>& level) {
    const std::optional<std::string> folder = DataFolder();
    if (!folder) {
        std::fprintf(stderr,
                     "semator: no folder for the score table: neither XDG_DATA_HOME nor HOME is an absolute path\n");
        return 1;
    }
    const std::string path = *folder + "/" + kScoresName;
    auto table = ReadScoreTable(*folder, seedCode);
    if (auto* fault = std::get_if<FileFault>(&table)) {
        std::fprintf(stderr, "semator: %s: %s\n", ShownText(path).c_str(), ShownText(fault->what).c_str());
        return 1;
    }
    auto& lines = std::get<std::vector<ScoreLine>>(table);
    // The seed was already sifted while reading; the level is sifted here, so the lines left match
    // both.
    if (level) std::erase_if(lines, [&](const ScoreLine& l) { return l.level != *level; });
    // Each part ends in its own space, so the sentence joins up with either, both or neither: "No
    // shift with the seed X at level 2 has been played".
    const std::string which = (seedCode ? "with the seed " + *seedCode + " " : std::string()) +
                              (level ? "at level " + std::to_string(*level) + " " : std::string());
    const std::string text = lines.empty()
                                 ? "No shift " + which + "has been played to its end yet (the table is " + path + ").\n"
                                 : ScoreTableText(lines);
    return Wrote(stdout, text) ? 0 : CannotWriteOutput();
}

}  // namespace semator
