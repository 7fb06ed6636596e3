#pragma once
// Shifts recorded on the scripted host, as the terminal records them, and their replays.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/scripted_host.h"
#include "shell/shift_result.h"

namespace semator::testing {

struct RecordedShift {
    bool exited = false;  // the program ended; otherwise the script ran out
    int exitCode = 0;
    long totalDelay = 0;
    std::vector<std::string> screen;  // the rows shown at the end
    std::vector<std::uint8_t> recording;
    ShiftResult result;  // what the shift came to, as far as the script went
};

// Plays the program on the host through a recording host, with the seed if any.
RecordedShift RecordShift(ScriptedHost& host, const std::optional<std::string>& seedCode = std::nullopt);

struct ReplayedShift {
    bool inStep = false;    // to the recording's end
    bool ranOut = false;    // out of step only in that the program went on after the recording's end
    std::string outOfStep;  // what differed, with the tick
    int exitCode = 0;
    long totalDelay = 0;
    std::vector<std::string> screen;
    ShiftResult result;  // what the replayed shift came to
};

// Replays the recording without a viewer; the screen is the replay's last.
ReplayedShift ReplayShift(const std::vector<std::uint8_t>& recording);

// The rows the adapter of the machine shows now.
std::vector<std::string> ShownRows();

}  // namespace semator::testing
