#include "display/delay_report.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "simulation/game_state.h"

namespace semator {

namespace {

constexpr Byte kArrivalColumn = 1;
constexpr Byte kDepartureColumn = 41;
constexpr Byte kFigureOffset = 29;   // the figure starts 29 columns right of the line
constexpr Byte kCheckOffset = 6;     // the check mark takes the first space after the minutes
constexpr Byte kCheckMark = 251;
constexpr Word kArrivalFigureAbove = 1;
constexpr Word kDepartureFigureAbove = 2;
constexpr Byte kStatusRow = 25;
constexpr Byte kStatusAttr = 0x0B;
constexpr Byte kStatusTailAttr = 0x0A;

String ReportLine(Tick t, const TrainRecord& train, TextView separator, TextView station) {
    return " "_cp + TwoDigits(ClockHours(t)) + ":"_cp + TwoDigits(ClockMinutes(t)) + "  "_cp + train.trainNumber +
           separator + station + Spaces(static_cast<Byte>(23 - station.size));
}

}  // namespace

Word LatenessFigure(Word ticks) { return static_cast<Word>((ticks - 1) / 2); }

void ShowDelayReport() {
    WriteText(kArrivalColumn, 1, scheme.arrivalsHeadAttr, " Przyjazdy                   opóźniony"_cp);
    WriteText(kDepartureColumn, 1, scheme.departuresHeadAttr, " Odjazdy                     opóźniony"_cp);
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        const auto row = static_cast<Byte>(i + 1);
        WriteHighlighted(kArrivalColumn, row, scheme.arrivalAttr, scheme.arrivalPlaceAttr,
                         ReportLine(t.arrivalTime, t, "~  "_cp, t.origin));
        if (t.arrivalLateness > kArrivalFigureAbove) {
            WriteText(kArrivalColumn + kFigureOffset, row, scheme.arrivalAttr,
                      "  "_cp + NumberText6(LatenessFigure(t.arrivalLateness)));
        }
        if (t.arrived) PutCell(kArrivalColumn + kCheckOffset, row, scheme.arrivalPlaceAttr, kCheckMark);
    }
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        const auto row = static_cast<Byte>(i + 1);
        WriteHighlighted(kDepartureColumn, row, scheme.departureAttr, scheme.departurePlaceAttr,
                         ReportLine(t.departureTime, t, "  ~"_cp, t.destination));
        if (t.departureLateness > kDepartureFigureAbove) {
            WriteText(kDepartureColumn + kFigureOffset, row, scheme.departureAttr,
                      "  "_cp + NumberText6(LatenessFigure(t.departureLateness)));
        }
        if (t.departed) PutCell(kDepartureColumn + kCheckOffset, row, scheme.departurePlaceAttr, kCheckMark);
    }
    WriteStatusLine(kStatusRow, kStatusAttr, kStatusTailAttr,
                    " Naciśnij dowolny klawisz..."_cp + Spaces(7) + "~"_cp + Spaces(16) + "Czas opóźnienia w minutach."_cp);
}

}  // namespace semator
