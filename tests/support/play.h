#pragma once
// Playing the whole program on the scripted host, from start-up to its end.

#include <string>

#include "base/text.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "host/scripted_host.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "pc/program_exit.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"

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

// Answers the end-of-shift prompt with the keys once it shows (keys typed before it are dropped),
// after whatever the host already does when the game looks for a key.
inline void AnswerShiftEnd(ScriptedHost& host, const std::string& keys = "Qx") {
    host.whenIdle = [typed = host.whenIdle, keys, answered = false](ScriptedHost& h) mutable {
        if (!answered && h.Row(25).rfind(("Twoja zmiana"_cp).Bytes(), 0) == 0) {
            h.Type(keys);
            answered = true;
        }
        if (typed) typed(h);
    };
}

// The text of a row of the shown screen from a column, as code page 852 bytes.
inline std::string ShownText(const ScriptedHost& host, int column, int row, std::size_t length) {
    return host.Row(row).substr(static_cast<std::size_t>(column - 1), length);
}

}  // namespace semator::testing
