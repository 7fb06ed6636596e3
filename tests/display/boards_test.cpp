/*
 * Checks the arrivals and departures boards that DrawBoards paints in screen rows 2 to 6. Each
 * case builds the timetable, changes the state of some trains in game.trains, draws, and compares
 * text and colours of the five rows with expected ones. Arrivals take columns 1 to 28 and
 * departures 31 to 58; the columns around them must stay untouched. A train leaves a board by its
 * own flag, arrived or departed, and the next in the timetable moves up.
 */
#include "display/boards.h"

#include <functional>
#include <string>
#include <vector>

#include "console/video.h"
#include "display/colour_scheme.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/screen_dump.h"

namespace semator::testing {
namespace {

// A board row as it must look on the screen. The runs in attrs carry screen columns, so a
// departures row starts at 31.
struct BoardRow {
    std::string text;   // UTF-8
    std::string attrs;  // runs, as AttrRuns gives them
};

// On time, a row has two colours: time and train number up to column 13, then the station.
BoardRow Arrival(std::string text) { return {std::move(text), "1-13:7F 14-28:70"}; }
// Lateness recolours the whole row in a single run, and its text stays the same.
BoardRow LateArrival(std::string text) { return {std::move(text), "1-28:74"}; }
// A row without a train is still painted, with 28 spaces in the board's colour, so nothing of an
// earlier train remains.
BoardRow NoArrival() { return {std::string(28, ' '), "1-28:7F"}; }
// The colour changes at column 46, right where the station name begins.
BoardRow Departure(std::string text) { return {std::move(text), "31-45:E0 46-58:E1"}; }
BoardRow LateDeparture(std::string text) { return {std::move(text), "31-58:E4"}; }
BoardRow NoDeparture() { return {std::string(28, ' '), "31-58:E0"}; }

const std::vector<BoardRow> kFirstArrivals = {
    Arrival(" 05:40   3264  Cisna        "), Arrival(" 05:45  E 371  Zagórz       "),
    Arrival(" 05:50  E 309  Sanok        "), Arrival(" 06:25  E 311  Ustrzyki Dln "),
    Arrival(" 06:30   3208  Łupków       "),
};
const std::vector<BoardRow> kFirstDepartures = {
    Departure(" 05:50   3264  Sanok        "), Departure(" 05:55  E 371  Cisna        "),
    Departure(" 06:00  E 309  Łupków       "), Departure(" 06:35  E 311  Cisna        "),
    Departure(" 06:55   3208  Łupków       "),
};

struct BoardsCase {
    const char* name;
    // Puts the trains into the state the case is about; it runs after the timetable is built and
    // before the boards are drawn.
    std::function<void()> arrange;
    std::vector<BoardRow> arrivals;
    std::vector<BoardRow> departures;
};

// Trains are numbered from 1 and both ends are included: 1 to 19 leaves three of the 22 still to
// arrive.
void ArriveTrains(int first, int last) {
    for (int i = first; i <= last; ++i) game.trains[i].arrived = true;
}
void DepartTrains(int first, int last) {
    for (int i = first; i <= last; ++i) game.trains[i].departed = true;
}

using DrawBoardsTest = Fresh;

TEST_F(DrawBoardsTest, ShowsTheFirstFiveTrainsOfEachBoard) {
    const std::vector<BoardsCase> cases = {
        {"start of the shift", [] {}, kFirstArrivals, kFirstDepartures},
        {"a train late for arrival only",
         [] { game.trains[2].arrivalLateness = 1; },
         {kFirstArrivals[0], LateArrival(" 05:45  E 371  Zagórz       "), kFirstArrivals[2], kFirstArrivals[3],
          kFirstArrivals[4]},
         kFirstDepartures},
        {"a train late for departure",
         [] {
             // Each board looks at its own lateness, so both are set here to colour both rows. In
             // the case above, a lateness of 1 on arrival leaves the departure in its usual
             // colours.
             game.trains[1].arrivalLateness = 30;
             game.trains[1].departureLateness = 10;
         },
         {LateArrival(" 05:40   3264  Cisna        "), kFirstArrivals[1], kFirstArrivals[2], kFirstArrivals[3],
          kFirstArrivals[4]},
         {LateDeparture(" 05:50   3264  Sanok        "), kFirstDepartures[1], kFirstDepartures[2], kFirstDepartures[3],
          kFirstDepartures[4]}},
        {"arrived trains leave the arrivals board only",
         [] { ArriveTrains(1, 3); },
         {kFirstArrivals[3], kFirstArrivals[4], Arrival(" 07:20  E 314  Cisna        "),
          Arrival(" 07:25  E 319  Sanok        "), Arrival(" 07:55  E 342  Łupków       ")},
         kFirstDepartures},
        {"three trains left to arrive",
         [] { ArriveTrains(1, 19); },
         {Arrival(" 11:20  E 368  Zagórz       "), Arrival(" 11:45   3946  Cisna        "),
          Arrival(" 11:55   8344  Łupków       "), NoArrival(), NoArrival()},
         kFirstDepartures},
        {"departures in timetable order, not by time",
         [] {
             // Trains 11 and 12 are in but not out, so they head the departures. Number 11 leaves
             // at 09:06 and 12 at 09:03, and they still stand in timetable order.
             ArriveTrains(1, 12);
             DepartTrains(1, 10);
         },
         {Arrival(" 09:30  E 322  Cisna        "), Arrival(" 09:35  E 341  Zagórz       "),
          Arrival(" 09:45  E 361  Zagórz       "), Arrival(" 10:20  E 326  Cisna        "),
          Arrival(" 10:38  E 344  Nowy Łupków  ")},
         {Departure(" 09:06   3212  Nowy Łupków  "), Departure(" 09:03    612  Przemyśl     "),
          Departure(" 09:40  E 322  Ustrzyki Dln "), Departure(" 09:45  E 341  Nowy Łupków  "),
          Departure(" 09:55  E 361  Cisna        ")}},
        {"one train left to depart",
         [] {
             // Only train 22 has yet to leave: it takes the first row and the other four are
             // painted empty.
             ArriveTrains(1, 22);
             DepartTrains(1, 21);
         },
         {NoArrival(), NoArrival(), NoArrival(), NoArrival(), NoArrival()},
         {Departure(" 12:00   8344  Przemyśl     "), NoDeparture(), NoDeparture(), NoDeparture(), NoDeparture()}},
        {"every train gone",
         [] {
             ArriveTrains(1, 22);
             DepartTrains(1, 22);
         },
         {NoArrival(), NoArrival(), NoArrival(), NoArrival(), NoArrival()},
         {NoDeparture(), NoDeparture(), NoDeparture(), NoDeparture(), NoDeparture()}},
    };
    for (const BoardsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEverything(host);
        SelectColourScheme();
        // Has to come before arrange, which changes trains that must already be in the timetable.
        BuildTimetable();
        // Every cell starts as an "X", so a cell the boards fail to paint shows up, as does one
        // they paint outside their columns.
        FillBox(1, 2, 80, 6, 0x11, 'X');  // whatever was there before
        c.arrange();
        DrawBoards();
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("board row " + std::to_string(n));
            // Board row 1 is screen row 2, while the expected rows count from 0.
            const int row = n + 1;
            EXPECT_EQ(RowText(host, row, 1, 28), c.arrivals[n - 1].text);
            EXPECT_EQ(AttrRuns(host, row, 1, 28), c.arrivals[n - 1].attrs);
            EXPECT_EQ(RowText(host, row, 31, 58), c.departures[n - 1].text);
            EXPECT_EQ(AttrRuns(host, row, 31, 58), c.departures[n - 1].attrs);
            // The gap between the boards and the columns right of them are not the boards' own.
            EXPECT_EQ(RowText(host, row, 29, 30), "XX");
            EXPECT_EQ(RowText(host, row, 59, 80), std::string(22, 'X'));
        }
    }
}

}  // namespace
}  // namespace semator::testing
