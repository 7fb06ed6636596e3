/*
 * Builds a text log by sampling the global game state and the host's screen whenever virtual time
 * passes. Watch hooks Look into the host; Look compares the clock and two screen rows with what it
 * saw last and appends a full line, change lines or nothing. Finish adds the closing line and is
 * called once the run is over.
 */
#include "support/shift_log.h"

#include <cstdio>

#include "display/colour_scheme.h"
#include "shell/ending.h"
#include "state/game_state.h"
#include "support/screen_dump.h"
#include "support/station_names.h"

namespace semator::testing {

namespace {

// A string of spaces only must return early, as substr would throw on npos. For "  ab " the first
// and last positions are 2 and 3, which gives length 2.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A train number without its spaces: "E 371" as "E371".
std::string Packed(const std::string& number) {
    std::string packed;
    for (char c : number) {
        if (c != ' ') packed += c;
    }
    return packed;
}

// The train of a holding place, "-" for none, in four columns.
std::string TrainField(Byte train) {
    std::string number = train == kNoTrain ? "-" : Packed(game.trains[train].trainNumber.Bytes());
    // Pads and also cuts: "-" gains three spaces, and a number longer than four characters loses
    // its end.
    number.resize(4, ' ');
    return number;
}

// The five lines of a board as shown: time and train, "!" for a line in the late attribute.
std::string BoardField(const ScriptedHost& host, int column, Byte lateAttr) {
    std::string field;
    for (int row = 2; row <= 6; ++row) {
        const std::string time = Trimmed(RowText(host, row, column + 1, column + 5));
        const std::string train = Packed(RowText(host, row, column + 7, column + 12));
        // A line is skipped only when both parts are blank; one with just a time or just a train
        // is still logged.
        if (time.empty() && train.empty()) continue;
        if (!field.empty()) field += ", ";
        field += time + " " + train;
        if (host.AttrAt(column + 1, row) == lateAttr) field += "!";
    }
    return field;
}

std::string Row14(const ScriptedHost& host) { return Trimmed(RowText(host, 14, 1, 57)); }
std::string Row25(const ScriptedHost& host) { return Trimmed(RowText(host, 25)); }

std::string Head(int tick, std::uint64_t elapsed) {
    char head[32];
    // The widths are minimums: 1234 hundredths show as "+001234", and seven digits widen the
    // field.
    std::snprintf(head, sizeof head, "%4d %02d:%02d +%06llu", tick, ClockHours(static_cast<Tick>(tick)),
                  ClockMinutes(static_cast<Tick>(tick)), static_cast<unsigned long long>(elapsed));
    return head;
}

}  // namespace

void ShiftLog::Watch(ScriptedHost& host) {
    // The earlier callback is kept by value and runs first, so the log sees the state it leaves
    // behind. The new callback holds this, so the log must outlive its use by the host.
    auto before = host.whenTimePasses;
    host.whenTimePasses = [this, before](ScriptedHost& h) {
        if (before) before(h);
        Look(h);
    };
}

void ShiftLog::Look(const ScriptedHost& host) {
    const std::string row14 = Row14(host);
    const std::string row25 = Row25(host);
    if (game.clock != lastTick_) {
        // The full line already contains both rows, so a row that changes together with the clock
        // gets no change line of its own.
        lastTick_ = game.clock;
        std::string line = Head(game.clock, host.Elapsed());
        line += ' ';
        line += RowText(host, 1, 70, 77);
        line += " speed " + std::to_string(game.speedLevel) + " |";
        static const char* const kPlaces[] = {"", "P1", "P2", "P3", "ZR", "CC", "RL"};
        for (int p = 1; p <= 6; ++p)
            line += std::string(" ") + kPlaces[p] + " " + TrainField(game.holdingPlaces[p].occupant);
        line += " | seg";
        for (int s = 1; s <= 22; ++s) {
            if (!game.segments[s]) continue;
            // A set entry without a name is logged by its number, so it still shows up in a diff.
            const std::string name = SegmentName(s);
            line += " " + (name.empty() ? std::to_string(s) : name);
        }
        line += " | ready";
        for (int m = 1; m <= 14; ++m) {
            if (!game.movementReady[m]) continue;
            line += ' ';
            line += MovementName(m);
        }
        line += " | arr " + BoardField(host, 1, scheme.arrivalLateAttr);
        line += " | dep " + BoardField(host, 31, scheme.departureLateAttr);
        line += " | 14 \"" + row14 + "\" | 25 \"" + row25 + "\"\n";
        text_ += line;
    } else {
        if (row14 != row14_) text_ += Head(game.clock, host.Elapsed()) + " 14 \"" + row14 + "\"\n";
        if (row25 != row25_) text_ += Head(game.clock, host.Elapsed()) + " 25 \"" + row25 + "\"\n";
    }
    // Stored after either kind of look; otherwise the same change would be logged again at the
    // next one.
    row14_ = row14;
    row25_ = row25;
}

void ShiftLog::Finish(const ScriptedHost& host, bool exited, int exitCode) {
    text_ += Head(game.clock, host.Elapsed()) + " end: ";
    text_ += exited ? "exit " + std::to_string(exitCode) : std::string("script over");
    text_ += ", delay " + std::to_string(TotalDelayMinutes()) + " minutes\n";
}

}  // namespace semator::testing
