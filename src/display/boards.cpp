/*
 * Draws two boards side by side, each from its own walk through game.trains in table order. Trains
 * already arrived or departed are skipped without using a row, the first five left are drawn, and
 * the rows still free are blanked, so the trains below move up at the next DrawBoards.
 */
#include "display/boards.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr int kBoardRows = 5;
constexpr Byte kBoardWidth = 28;
constexpr Byte kArrivalsColumn = 1;
constexpr Byte kDeparturesColumn = 31;

// " HH:MM  number", the separator, the station, and spaces up to 28 characters.
String BoardLine(Tick t, TextView number, TextView separator, TextView station) {
    String line = " "_cp;
    line += TwoDigits(ClockHours(t));
    line += ":"_cp;
    line += TwoDigits(ClockMinutes(t));
    line += "  "_cp;
    line += number;
    line += separator;
    line += station;
    // The station may have at most 13 characters: 6 get 7 spaces, but 14 would make the Byte 255,
    // which Spaces cuts to 80.
    line += Spaces(static_cast<Byte>(13 - station.size));
    return line;
}

// Board row n stands on screen row n + 1; rows from n down to the last are cleared, lowest first.
void ClearRest(int n, Byte column, Byte attribute) {
    for (int j = kBoardRows; j >= n; --j) WriteText(column, static_cast<Byte>(j + 1), attribute, Spaces(kBoardWidth));
}

void DrawArrivals() {
    int n = 1;
    for (int i = 1; i <= kTrainCount && n <= kBoardRows; ++i) {
        const TrainRecord& t = game.trains[i];
        if (t.arrived) continue;
        const auto row = static_cast<Byte>(n + 1);
        // A late line goes out in one attribute through WriteText, which would show a "~" as a
        // character, so its separator has none.
        if (t.arrivalLateness > 0) {
            WriteText(kArrivalsColumn, row, scheme.arrivalLateAttr,
                      BoardLine(t.arrivalTime, t.trainNumber, "  "_cp, t.origin));
        } else {
            WriteHighlighted(kArrivalsColumn, row, scheme.arrivalAttr, scheme.arrivalPlaceAttr,
                             BoardLine(t.arrivalTime, t.trainNumber, "~  "_cp, t.origin));
        }
        ++n;
    }
    // With two trains drawn n is 3 and screen rows 6, 5 and 4 are cleared; with five n is 6 and
    // none are.
    ClearRest(n, kArrivalsColumn, scheme.arrivalAttr);
}

void DrawDepartures() {
    int n = 1;
    for (int i = 1; i <= kTrainCount && n <= kBoardRows; ++i) {
        const TrainRecord& t = game.trains[i];
        if (t.departed) continue;
        const auto row = static_cast<Byte>(n + 1);
        if (t.departureLateness > 0) {
            WriteText(kDeparturesColumn, row, scheme.departureLateAttr,
                      BoardLine(t.departureTime, t.trainNumber, "  "_cp, t.destination));
        } else {
            // The switch follows the gap here, so the two spaces keep departureAttr; on the
            // arrivals board it precedes them.
            WriteHighlighted(kDeparturesColumn, row, scheme.departureAttr, scheme.departurePlaceAttr,
                             BoardLine(t.departureTime, t.trainNumber, "  ~"_cp, t.destination));
        }
        ++n;
    }
    ClearRest(n, kDeparturesColumn, scheme.departureAttr);
}

}  // namespace

void DrawBoards() {
    DrawArrivals();
    DrawDepartures();
}

}  // namespace semator
