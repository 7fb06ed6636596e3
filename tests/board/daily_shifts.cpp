#include "board/daily_shifts.h"

#include <variant>

#include "host/scripted_host.h"
#include "recording/recording.h"
#include "state/game_state.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::testing {

namespace {

std::vector<std::uint8_t> Rewritten(const std::vector<std::uint8_t>& recording, bool changeAKey,
                                    const std::string* version) {
    auto opened = RecordingReader::Open(recording);
    RecordingReader& reader = std::get<RecordingReader>(opened);
    RecordingHeader header = reader.Header();
    if (version != nullptr) header.programVersion = *version;
    RecordingWriter writer(header);
    std::uint64_t keys = 0;
    while (const Event* e = reader.Next()) {
        Event event = *e;
        // The tenth key, half way into the shift's first codes, becomes an Escape.
        if (changeAKey && event.kind == EventKind::kKey && ++keys == 10) event.value = 0x011B;
        if (!writer.Add(event)) break;
    }
    return writer.Finish();
}

}  // namespace

DailyShift PlayedShiftOf(const std::string& seedCode, unsigned player) {
    ScriptedHost host;
    host.sleepsWhenIdle = true;
    host.timeLimit = 300000;
    Signalman signalman;
    signalman.WorkOn(host);
    if (player % 7 != 0) AddStrayKeys(host, player, 20 + player % 50);
    const RecordedShift played = RecordShift(host, seedCode);
    return {played.recording, played.totalDelay, game.clock > game.shiftEnd};
}

DailyShift QuitShiftOf(const std::string& seedCode) {
    ScriptedHost host;
    host.sleepsWhenIdle = true;
    host.timeLimit = 300000;
    host.TypeAfter(500, "qy");
    host.TypeAfter(600, "x");
    const RecordedShift played = RecordShift(host, seedCode);
    return {played.recording, played.totalDelay, game.clock > game.shiftEnd};
}

std::vector<std::uint8_t> WithAKeyChanged(const std::vector<std::uint8_t>& recording) {
    return Rewritten(recording, true, nullptr);
}

std::vector<std::uint8_t> OfVersion(const std::vector<std::uint8_t>& recording, const std::string& version) {
    return Rewritten(recording, false, &version);
}

}  // namespace semator::testing
