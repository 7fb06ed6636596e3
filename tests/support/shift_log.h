#pragma once
// A readable log of a shift played on the scripted host, for golden files: one line per game tick
// and one line for each change of row 14 (the announcements) or row 25 (the code entry, the
// refusals, the questions) within a tick. A diff of two logs names the tick and the field.
//
// A tick's line is taken the first time virtual time passes after the clock has moved on (so
// the line of tick 628 is the station after start-up). Its fields, always in this order:
//   tick and game time, virtual hundredths since the start, the time of day shown, the speed,
//   the train in each holding place (P1 P2 P3 ZR CC RL), the set segments, the ready movements,
//   the arrivals and the departures board (time and train, "!" when shown as late),
//   row 14 (columns 1 to 57) and row 25, trimmed.
// A change line has the tick, the hundredths, and the row that changed.

#include <string>

#include "host/scripted_host.h"

namespace semator::testing {

class ShiftLog {
public:
    // Starts logging on the host, after whatever it already does when time passes.
    void Watch(ScriptedHost& host);
    // The last line: how the run ended and the shift's total delay.
    void Finish(const ScriptedHost& host, bool exited, int exitCode);
    const std::string& Text() const { return text_; }

private:
    void Look(const ScriptedHost& host);

    std::string text_;
    int lastTick_ = -1;
    std::string row14_;
    std::string row25_;
};

}  // namespace semator::testing
