/*
 * Fills one screen with a row per train, arrivals on the left half and departures on the right.
 * ShowDelayReport writes the two headings and hands DrawSide one ReportSide per half, so both
 * halves run through the same loop and differ in columns, colours, threshold and the functions
 * that read a train. The rows are read from game.trains at the moment of the call, and the status
 * line comes last.
 */
#include "display/delay_report.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr Byte kArrivalColumn = 1;
constexpr Byte kDepartureColumn = 41;
constexpr Byte kFigureOffset = 29;  // the figure starts 29 columns right of the line
constexpr Byte kCheckOffset = 6;    // the check mark takes the first space after the minutes
constexpr Byte kCheckMark = 251;
constexpr Word kArrivalFigureAbove = 1;
constexpr Word kDepartureFigureAbove = 2;
constexpr Byte kStatusAttr = 0x0B;
constexpr Byte kStatusTailAttr = 0x0A;

// The offsets in this line are fixed: a blank at 0, hours at 1, the colon at 3, minutes at 4 and
// two blanks at 6, where kCheckOffset lands. The station must not exceed 23 characters, since 24
// would make the padding count 255 after the cast to Byte.
String ReportLine(Tick t, const TrainRecord& train, TextView separator, TextView station) {
    return " "_cp + TwoDigits(ClockHours(t)) + ":"_cp + TwoDigits(ClockMinutes(t)) + "  "_cp + train.trainNumber +
           separator + station + Spaces(static_cast<Byte>(23 - station.size));
}

// One side of the report: where it stands, what it reads of a train and how it draws it.
struct ReportSide {
    Byte column;
    Byte attr;
    Byte placeAttr;
    Word figureAbove;
    TextView separator;
    // These are plain function pointers, so the lambdas passed in must not capture anything.
    Tick (*time)(const TrainRecord&);
    Word (*lateness)(const TrainRecord&);
    bool (*done)(const TrainRecord&);
    TextView (*station)(const TrainRecord&);
};

void DrawSide(const ReportSide& side) {
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        // Row 1 holds the headings, so train 1 stands on row 2.
        const auto row = static_cast<Byte>(i + 1);
        WriteHighlighted(side.column, row, side.attr, side.placeAttr,
                         ReportLine(side.time(t), t, side.separator, side.station(t)));
        const Word lateness = side.lateness(t);
        // An arrival gets a figure from 2 ticks (shown as 0), a departure from 3 (shown as 1). The
        // figure falls inside the padded line, as does the check mark, so both have to be written
        // after it.
        if (lateness > side.figureAbove) {
            WriteText(static_cast<Byte>(side.column + kFigureOffset), row, side.attr,
                      "  "_cp + NumberText6(LatenessFigure(lateness)));
        }
        if (side.done(t)) PutCell(static_cast<Byte>(side.column + kCheckOffset), row, side.placeAttr, kCheckMark);
    }
}

}  // namespace

// The division drops the half: 2 ticks give 0, 3 and 4 give 1, 5 give 2.
Word LatenessFigure(Word ticks) { return static_cast<Word>((ticks - 1) / 2); }

void ShowDelayReport() {
    WriteText(kArrivalColumn, 1, scheme.arrivalsHeadAttr, GameText(TextId::ReportArrivalsHeading));
    WriteText(kDepartureColumn, 1, scheme.departuresHeadAttr, GameText(TextId::ReportDeparturesHeading));
    DrawSide({kArrivalColumn, scheme.arrivalAttr, scheme.arrivalPlaceAttr, kArrivalFigureAbove, "~  "_cp,
              [](const TrainRecord& t) { return t.arrivalTime; },
              [](const TrainRecord& t) { return t.arrivalLateness; }, [](const TrainRecord& t) { return t.arrived; },
              [](const TrainRecord& t) { return t.origin.View(); }});
    DrawSide({kDepartureColumn, scheme.departureAttr, scheme.departurePlaceAttr, kDepartureFigureAbove, "  ~"_cp,
              [](const TrainRecord& t) { return t.departureTime; },
              [](const TrainRecord& t) { return t.departureLateness; }, [](const TrainRecord& t) { return t.departed; },
              [](const TrainRecord& t) { return t.destination.View(); }});
    WriteStatusLine(
        kBottomRow, kStatusAttr, kStatusTailAttr,
        " "_cp + GameText(TextId::PressAnyKey) + Spaces(7) + "~"_cp + Spaces(16) + GameText(TextId::ReportClosing));
}

}  // namespace semator
