/*
 * Runs a shift through a recorder, or a recording through the replayer, and reduces either run to
 * the same plain fields so that a test can compare the two. Both paths read the final rows from
 * the one shared machine, so each takes them straight after its own run, before another run can
 * draw over them.
 */
#include "support/recorded_play.h"

#include <exception>
#include <variant>

#include "app/replays.h"
#include "app/usage.h"
#include "pc/machine.h"
#include "recording/recording_host.h"
#include "shell/ending.h"
#include "shell/program.h"

namespace semator::testing {

std::vector<std::string> ShownRows() {
    std::vector<std::string> rows;
    const pc::VideoAdapter& adapter = pc::machine().video;
    for (int row = 1; row <= pc::kScreenRows; ++row) {
        std::string cells;
        for (int column = 1; column <= pc::kScreenColumns; ++column) {
            // Character and attribute alternate, so two rows compare equal only when their colours
            // match too.
            cells += static_cast<char>(adapter.ShownChar(column, row));
            cells += static_cast<char>(adapter.ShownAttr(column, row));
        }
        rows.push_back(cells);
    }
    return rows;
}

RecordedShift RecordShift(ScriptedHost& host, const std::optional<std::string>& seedCode) {
    RecordingHost recorder(host, {std::string(Version()), seedCode.value_or(""), "2025-03-07 09:31:12"});
    RecordedShift shift;
    shift.result = PlayShift(recorder, seedCode);
    // ScriptEnded means that the script stopped the run and leaves exited false. An exception of
    // another type is not caught here and reaches the test.
    if (shift.result.unwoundBy) {
        try {
            std::rethrow_exception(shift.result.unwoundBy);
        } catch (const ScriptEnded&) {
        }
    } else {
        shift.exited = true;
    }
    shift.exitCode = shift.result.exitCode;
    shift.totalDelay = shift.result.totalDelayMinutes;
    shift.screen = ShownRows();
    shift.recording = recorder.Finish().value_or(std::vector<std::uint8_t>{});
    return shift;
}

ReplayedShift ReplayShift(const std::vector<std::uint8_t>& recording) {
    ReplayedShift replayed;
    auto opened = RecordingReader::Open(recording);
    // A recording that does not open gives its message in outOfStep, with inStep and ranOut both
    // left false.
    if (auto* fault = std::get_if<std::string>(&opened)) {
        replayed.outOfStep = *fault;
        return replayed;
    }
    const ReplayOutcome outcome = ReplayRecording(std::get<RecordingReader>(opened), nullptr);
    replayed.inStep = !outcome.outOfStep;
    // Running out also counts as out of step, so inStep is false whenever this is true.
    replayed.ranOut = outcome.outOfStep && outcome.outOfStep->ranOut;
    if (outcome.outOfStep) replayed.outOfStep = OutOfStepLine("recording", outcome);
    replayed.exitCode = outcome.exitCode;
    replayed.totalDelay = outcome.shift.totalDelayMinutes;
    replayed.result = outcome.shift;
    replayed.screen = ShownRows();
    return replayed;
}

}  // namespace semator::testing
