/*
 * Puts the figures of a ShiftResult into the words and tables of a report. The small functions
 * format a tick or gather one value from each train, counted from 1 to kTrainCount; ParReport
 * builds on them to join the total, the late trains and the plan into one text.
 */
#include "app/shift_words.h"

#include <cstdio>

#include "simulation/delay.h"

namespace semator {

namespace {

// When the plan's codes are typed: the wait after a tick, or the short wait of a late train.
std::string MomentText(Moment at, const ShiftResult& shift) {
    // Train 0 means that no late train is waiting, so the time stands alone.
    std::string text = TickTime(at.clock);
    if (at.lateTrain != 0) text += " (" + shift.trains[at.lateTrain].number + " waits)";
    return text;
}

}  // namespace

std::string GameTime(Tick t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", ClockHours(t), ClockMinutes(t));
    return text;
}

// A tick is half a minute, and an odd one is the second half: 845 gives "07:02:30".
std::string TickTime(Tick t) { return GameTime(t) + (t % 2 != 0 ? ":30" : ":00"); }

ShiftFacts FactsOf(const ShiftResult& shift) {
    ShiftFacts facts;
    for (int i = 1; i <= kTrainCount; ++i) facts.arrivalTimes[i] = shift.trains[i].arrivalTime;
    // The earlier of the two ticks, so a clock that ran past the shift's end does not stretch the
    // facts.
    facts.lastTick = shift.clock < shift.shiftEnd ? shift.clock : shift.shiftEnd;
    return facts;
}

OneBased<Word, 1, kTrainCount> DepartureLatenessOf(const ShiftResult& shift) {
    OneBased<Word, 1, kTrainCount> lateness{};
    for (int i = 1; i <= kTrainCount; ++i) lateness[i] = shift.trains[i].departureLateness;
    return lateness;
}

std::vector<TrainAgainstPar> TrainsAgainstParOf(const ShiftResult& shift, const Par& par) {
    return TrainsAgainstPar(par, DepartureLatenessOf(shift));
}

std::string MinutesText(long minutes) { return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes"); }

std::string ParReport(const Par& par, const ShiftResult& shift) {
    const long total = shift.totalDelayMinutes;
    // Held at zero when the total is under the par: 12 against 9 gives 3, 7 against 9 gives 0.
    std::string text = "Par: " + MinutesText(par.minutes) + ", the least any player could have reached; " +
                       std::to_string(total > par.minutes ? total - par.minutes : 0) + " avoidable\n";
    const std::vector<TrainAgainstPar> late = TrainsAgainstParOf(shift, par);
    if (!late.empty()) {
        text += "Train   Left late  Its part of the par  Could have left  (minutes)\n";
        for (const TrainAgainstPar& t : late) {
            char row[128];
            // A parSentAt of 0 stands for no departure time and prints as "-".
            std::snprintf(row, sizeof row, "%-6s  %9ld  %19ld  %15s\n", shift.trains[t.train].number.c_str(), t.minutes,
                          t.parMinutes, t.parSentAt == 0 ? "-" : TickTime(t.parSentAt).c_str());
            text += row;
        }
    }
    text += "The par's plan, the codes typed at each moment:\n";
    for (std::size_t k = 0; k < par.plan.size(); ++k) {
        const PlannedCode& c = par.plan[k];
        // Neighbouring codes of equal moments share a line, so three codes of which the first two
        // have equal moments make two lines.
        if (k == 0 || !(par.plan[k - 1].at == c.at)) {
            if (k != 0) text += "\n";
            text += MomentText(c.at, shift) + " ";
        }
        text += " " + (c.code.empty() ? std::string("(an empty entry)") : c.code);
    }
    if (!par.plan.empty()) text += "\n";
    return text;
}

}  // namespace semator
