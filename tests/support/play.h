#pragma once
// Playing the whole program on the scripted host, from start-up to its end.

#include <string>

#include "host/scripted_host.h"
#include "pc/program_exit.h"
#include "shell/reset.h"
#include "shell/start_up.h"
#include "support/signalman.h"

namespace semator::testing {

// Thrown by a test's hook to stop the game where the test wants to look.
struct StopGame {};

struct PlayOutcome {
    bool exited = false;  // the program ended; otherwise the script ran out or a hook stopped it
    int exitCode = 0;
};

inline PlayOutcome Play() {
    try {
        GameMain();
    } catch (const pc::ProgramExit& e) {
        return {true, e.code};
    } catch (const ScriptEnded&) {
    } catch (const StopGame&) {
    }
    return {};
}

// One whole shift played by the signalman on a fresh game; the program's exit code, or -1 when it
// did not end.
inline int PlayWholeShift(ScriptedHost& host, Signalman& signalman) {
    ResetEverything(host);
    signalman.WorkOn(host);
    const PlayOutcome outcome = Play();
    return outcome.exited ? outcome.exitCode : -1;
}

// The text of a row of the shown screen from a column, as code page 852 bytes.
inline std::string ShownText(const ScriptedHost& host, int column, int row, std::size_t length) {
    return host.Row(row).substr(static_cast<std::size_t>(column - 1), length);
}

}  // namespace semator::testing
