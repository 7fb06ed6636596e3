/*
 * Checks the delay report by reading characters and attributes back from the host's screen after
 * it is drawn. Arrivals are expected in the left half and departures 40 columns further right,
 * with train n of the timetable on row n + 1. The tests set lateness and the arrived and departed
 * flags directly in the global train table, then draw the report and look at the row of that
 * train.
 */
#include "display/delay_report.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

// Loads the scheme and the timetable before a test draws, because the expected attributes are
// taken from the global scheme and the expected rows from the trains of the timetable.
class DelayReport : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        SelectColourScheme();
        BuildTimetable();
        ClearScreen();
    }
};

TEST_F(DelayReport, LayoutOfHeadingsLinesAndStatusLine) {
    ShowDelayReport();
    EXPECT_EQ(ShownText(host, 1, 1, 38), CP852(" Przyjazdy                   opóźniony"));
    EXPECT_EQ(ShownText(host, 41, 1, 38), CP852(" Odjazdy                     opóźniony"));
    EXPECT_EQ(host.AttrAt(38, 1), scheme.arrivalsHeadAttr);
    EXPECT_EQ(host.AttrAt(78, 1), scheme.departuresHeadAttr);
    EXPECT_EQ(ShownText(host, 1, 4, 38), CP852(" 05:50  E 309  Sanok                  "));
    EXPECT_EQ(ShownText(host, 41, 4, 38), CP852(" 06:00  E 309  Łupków                 "));
    EXPECT_EQ(ShownText(host, 1, 23, 38), CP852(" 11:55   8344  Łupków                 "));
    // On the left the attribute changes right after the last digit of the number (13 to 14), on
    // the right at the first letter of the place (55 to 56).
    EXPECT_EQ(host.AttrAt(13, 4), scheme.arrivalAttr);
    EXPECT_EQ(host.AttrAt(14, 4), scheme.arrivalPlaceAttr);
    EXPECT_EQ(host.AttrAt(55, 4), scheme.departureAttr);
    EXPECT_EQ(host.AttrAt(56, 4), scheme.departurePlaceAttr);
    EXPECT_EQ(ShownText(host, 1, 24, 80), std::string(80, ' '));
    EXPECT_EQ(ShownText(host, 1, 25, 35), CP852(" Naciśnij dowolny klawisz...       "));
    // The edges of the zones are sampled: 0x0B up to column 35, 0x0A from 36 to 78, then 0x0B
    // again. Of the text from column 52 on, the test asks no more than that it is not blank.
    EXPECT_EQ(host.AttrAt(35, 25), 0x0B);
    EXPECT_EQ(host.AttrAt(36, 25), 0x0A);
    EXPECT_EQ(host.AttrAt(78, 25), 0x0A);
    EXPECT_EQ(ShownText(host, 36, 25, 16), std::string(16, ' '));
    EXPECT_EQ(ShownText(host, 79, 25, 2), "  ");
    EXPECT_EQ(host.AttrAt(79, 25), 0x0B);
    EXPECT_NE(ShownText(host, 52, 25, 27), std::string(27, ' '));
}

TEST_F(DelayReport, FiguresAppearAboveTheirThresholds) {
    struct Case {
        Word lateness;
        const char* arrival;    // columns 30 to 37
        const char* departure;  // columns 70 to 77
    };
    // An arrival figure appears from 2 ticks and a departure figure from 3, so at 2 ticks the
    // arrival shows 0 while the departure stays blank. 241 ticks give (241 - 1) / 2 = 120.
    const Case cases[] = {
        {0, "        ", "        "}, {1, "        ", "        "},   {2, "       0", "        "},
        {3, "       1", "       1"}, {4, "       1", "       1"},   {5, "       2", "       2"},
        {6, "       2", "       2"}, {241, "     120", "     120"},
    };
    for (const Case& c : cases) {
        // Keeps a figure of the previous case from being read as this one's.
        ClearScreen();
        game.trains[4].arrivalLateness = c.lateness;
        game.trains[4].departureLateness = c.lateness;
        ShowDelayReport();
        EXPECT_EQ(ShownText(host, 30, 5, 8), c.arrival) << c.lateness;
        EXPECT_EQ(ShownText(host, 70, 5, 8), c.departure) << c.lateness;
        if (c.lateness > 1) {
            EXPECT_EQ(host.AttrAt(37, 5), scheme.arrivalAttr);
        }
        if (c.lateness > 2) {
            EXPECT_EQ(host.AttrAt(77, 5), scheme.departureAttr);
        }
    }
}

// Three states on neighbouring rows: train 1 has arrived but not departed, train 2 has done both,
// train 3 neither. The marks stand in the blank after the time, column 7 for arrivals and 47 for
// departures.
TEST_F(DelayReport, CheckMarksForArrivedAndDepartedTrains) {
    game.trains[1].arrived = true;
    game.trains[1].arrivalLateness = 7;
    game.trains[2].arrived = true;
    game.trains[2].departed = true;
    ShowDelayReport();
    EXPECT_EQ(host.CharAt(7, 2), 251);
    EXPECT_EQ(host.AttrAt(7, 2), scheme.arrivalPlaceAttr);
    EXPECT_EQ(ShownText(host, 30, 2, 8), "       3");  // the figure stays beside the check mark
    EXPECT_EQ(host.CharAt(47, 2), ' ');
    EXPECT_EQ(host.CharAt(7, 3), 251);
    EXPECT_EQ(host.CharAt(47, 3), 251);
    EXPECT_EQ(host.AttrAt(47, 3), scheme.departurePlaceAttr);
    EXPECT_EQ(host.CharAt(7, 4), ' ');
}

// For 5 ticks, half is 2.5, rounded up 3, less one 2, which equals (5 - 1) / 2. The list starts at
// 2, the least lateness for which the report shows a figure.
TEST_F(DelayReport, LatenessFigureIsHalfTheTicksRoundedMinusOne) {
    for (Word ticks : {2, 3, 4, 5, 6, 7}) EXPECT_EQ(LatenessFigure(ticks), (ticks - 1) / 2);
}

}  // namespace
}  // namespace semator::testing
