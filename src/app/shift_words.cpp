#include "app/shift_words.h"

#include <cstdio>

#include "simulation/delay.h"
#include "state/game_state.h"

namespace semator {

namespace {

// When the plan's codes are typed: the wait after a tick, or the short wait of a late train.
std::string MomentText(Moment at) {
    std::string text = TickTime(at.clock);
    if (at.lateTrain != 0) text += " (" + TrainNumberText(at.lateTrain) + " waits)";
    return text;
}

}  // namespace

std::string GameTime(Tick t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", ClockHours(t), ClockMinutes(t));
    return text;
}

std::string TickTime(Tick t) { return GameTime(t) + (t % 2 != 0 ? ":30" : ":00"); }

std::string TrainNumberText(Byte train) {
    const std::string number = game.trains[train].trainNumber.Bytes();
    const std::size_t first = number.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return number.substr(first, number.find_last_not_of(' ') - first + 1);
}

std::string ParReport(const Par& par) {
    const long total = TotalDelayMinutes();
    std::string text = "Par: " + std::to_string(par.minutes) + " minutes, the least any player could have reached; " +
                       std::to_string(total > par.minutes ? total - par.minutes : 0) + " avoidable\n";
    const std::vector<TrainAgainstPar> late = TrainsAgainstPar(par);
    if (!late.empty()) {
        text += "Train   Left late  Its part of the par  Could have left  (minutes)\n";
        for (const TrainAgainstPar& t : late) {
            char row[128];
            std::snprintf(row, sizeof row, "%-6s  %9ld  %19ld  %15s\n", TrainNumberText(t.train).c_str(), t.minutes,
                          t.parMinutes, t.parSentAt == 0 ? "-" : TickTime(t.parSentAt).c_str());
            text += row;
        }
    }
    text += "The par's plan, the codes typed at each moment:\n";
    for (std::size_t k = 0; k < par.plan.size(); ++k) {
        const PlannedCode& c = par.plan[k];
        if (k == 0 || !(par.plan[k - 1].at == c.at)) {
            if (k != 0) text += "\n";
            text += MomentText(c.at) + " ";
        }
        text += " " + (c.code.empty() ? std::string("(an empty entry)") : c.code);
    }
    if (!par.plan.empty()) text += "\n";
    return text;
}

}  // namespace semator
