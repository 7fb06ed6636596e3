/*
 * Checks the station diagram cell by cell, and the texts for approaching and held trains byte by
 * byte. The painting tests take a snapshot, paint a segment or an indicator in a marker attribute,
 * and compare a second snapshot with the first, so stray cells are found as well as missing ones.
 * The text tests change trains in the global timetable and compare the returned text without
 * drawing it. Segments and indicators stay on the screen once painted, which is why the static
 * screen is redrawn between cases that paint.
 */
#include "display/diagram.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/screen_dump.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

constexpr Byte kMarker = 0x5B;  // an attribute no scheme uses

class DiagramTest : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        TakeScreen();
        DrawStation();
    }

    // The cells that painting the segment changes, on a freshly drawn diagram.
    std::vector<CellPosition> CellsOfSegment(Byte segment) {
        // Removes the marker of an earlier call. A cell already carrying kMarker would not change
        // when painted again and would be missing from the result.
        DrawStaticScreen();
        const ScreenSnapshot before = Snapshot();
        PaintSegment(static_cast<SegmentCode>(segment), kMarker);
        return ChangedCells(before, Snapshot());
    }
};

// Level track is drawn with underscores and slanting track with the two slashes.
bool IsTrackCharacter(std::uint8_t c) { return c == '_' || c == '/' || c == '\\'; }

// Works in both directions: a painted cell must belong to a single segment and hold a track
// character, and a track character in the diagram rows must belong to a segment. A new piece of
// track without a segment, or two segments sharing a cell, fails here.
TEST_F(DiagramTest, SegmentsCoverEveryTrackCharacterExactlyOnce) {
    std::map<CellPosition, int> owners;
    // The counter is an int because a Byte would wrap from 255 to 0 and the loop would not end.
    // Codes that name no segment are tried too, so a stray paint by one of them shows up as a
    // second owner or as a cell without track.
    for (int code = 0; code <= 255; ++code) {
        for (CellPosition cell : CellsOfSegment(static_cast<Byte>(code))) ++owners[cell];
    }
    for (const auto& [cell, count] : owners) {
        EXPECT_EQ(count, 1) << "column " << cell.column << " row " << cell.row;
        EXPECT_TRUE(IsTrackCharacter(host.CharAt(cell.column, cell.row)))
            << "column " << cell.column << " row " << cell.row;
    }
    // The search keeps to the rows of the track, where these characters can be taken for track and
    // not for lettering.
    for (int row = 13; row <= 22; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (IsTrackCharacter(host.CharAt(column, row))) {
                EXPECT_EQ(owners.count({column, row}), 1u) << "column " << column << " row " << row;
            }
        }
    }
}

// A run of cells on one row, both ends included. Slanting track is written as one-cell spans on
// successive rows, as in segment 2: column 14 on row 20, 13 on row 21 and 12 on row 22.
struct Span {
    int first;
    int last;
    int row;
};

struct SegmentCase {
    Byte segment;
    std::vector<Span> spans;
};

TEST_F(DiagramTest, EachSegmentPaintsItsOwnCellsAndKeepsTheCharacters) {
    // An empty list is an expectation too: codes 15 and 19 to 22 must leave the screen as it was.
    const std::vector<SegmentCase> cases = {
        {1, {{5, 11, 22}}},
        {2, {{14, 14, 20}, {13, 13, 21}, {12, 12, 22}}},
        {3, {{17, 17, 17}, {16, 16, 18}, {15, 15, 19}}},
        {4, {{18, 23, 16}}},
        {5, {{16, 20, 19}}},
        {6, {{13, 20, 22}}},
        {7, {{45, 51, 22}}},
        {8, {{53, 74, 22}}},
        {9, {{50, 50, 20}, {51, 51, 21}, {52, 52, 22}}},
        {10, {{55, 55, 17}, {54, 54, 18}, {53, 53, 19}}},
        {11, {{48, 55, 16}}},
        {12, {{60, 74, 13}, {59, 59, 14}, {58, 58, 15}, {56, 57, 16}}},
        {13, {{45, 49, 19}}},
        {14, {{50, 52, 19}}},
        {15, {}},
        {16, {{24, 47, 16}}},
        {17, {{21, 44, 19}}},
        {18, {{21, 44, 22}}},
        {19, {}},
        {20, {}},
        {21, {}},
        {22, {}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        std::vector<CellPosition> expected;
        for (const Span& s : c.spans) {
            // {5, 11, 22} becomes the seven cells of columns 5 to 11 on row 22.
            for (int column = s.first; column <= s.last; ++column) expected.push_back({column, s.row});
        }
        // Comparing vectors depends on order, so the expected cells are put by row first and
        // column second, as ChangedCells must return them. For segment 2, column 14 on row 20 thus
        // comes before column 13 on row 21.
        std::sort(expected.begin(), expected.end(),
                  [](CellPosition a, CellPosition b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
        DrawStaticScreen();
        const ScreenSnapshot before = Snapshot();
        PaintSegment(static_cast<SegmentCode>(c.segment), kMarker);
        EXPECT_EQ(ChangedCells(before, Snapshot()), expected);
        for (CellPosition cell : expected) EXPECT_EQ(host.AttrAt(cell.column, cell.row), kMarker);
        // The comparison above would also accept a changed character, so the characters are
        // compared with the earlier snapshot: painting a segment may alter nothing but the
        // attribute.
        for (const Cell& cell : Changes(before, Snapshot())) {
            EXPECT_EQ(cell.character, CharIn(before, cell.column, cell.row)) << cell;
        }
    }
}

struct IndicatorCase {
    MovementCode movement;
    int column;
    int row;
    char replaced;  // the character of the static screen under the square
};

TEST_F(DiagramTest, EachIndicatorIsOneSquareInItsCell) {
    const std::vector<IndicatorCase> cases = {
        {kZRP3, 1, 22, ' '},  {kZRP1, 1, 21, ' '},  {kP2ZR, 17, 20, ' '}, {kP1CC, 50, 17, '>'}, {kP2CC, 49, 20, ' '},
        {kP2RL, 49, 21, ' '}, {kP3RL, 49, 23, ' '}, {kCCP2, 78, 13, ' '}, {kRLP2, 78, 21, ' '}, {kRLP3, 78, 22, ' '},
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE("movement " + std::to_string(c.movement));
        DrawStaticScreen();
        // Pins what the square will cover. For kP1CC that is the '>' of the static drawing; in the
        // other cases it is a blank.
        EXPECT_EQ(host.CharAt(c.column, c.row), static_cast<std::uint8_t>(c.replaced));
        const ScreenSnapshot before = Snapshot();
        PaintMovementIndicator(c.movement, kMarker);
        EXPECT_EQ(ChangedCells(before, Snapshot()), (std::vector<CellPosition>{{c.column, c.row}}));
        // 254 is the filled square in the code page. Unlike a segment, an indicator replaces the
        // character as well as the attribute.
        EXPECT_EQ(host.CharAt(c.column, c.row), 254);
        EXPECT_EQ(host.AttrAt(c.column, c.row), kMarker);
    }
}

TEST_F(DiagramTest, MovementsWithoutAnIndicatorPaintNothing) {
    // No redraw is needed between these codes: as long as the test holds, none of them alters the
    // screen. 255 stands for values far outside the table.
    for (Byte movement : {0, 2, 3, 6, 8, 15, 255}) {
        SCOPED_TRACE("movement " + std::to_string(movement));
        const ScreenSnapshot before = Snapshot();
        PaintMovementIndicator(static_cast<MovementCode>(movement), kMarker);
        EXPECT_TRUE(ChangedCells(before, Snapshot()).empty());
    }
}

struct ApproachCase {
    const char* name;
    std::function<void()> arrange;
    LocationCode location;
    std::string expected;
};

TEST_F(DiagramTest, ApproachTextShowsTheNextTrainExpected) {
    // A tick is half a minute, and the odd half is dropped. Train 2 is due at tick 690, which is
    // 05:45; with a lateness of 7 it is 697, or 348 whole minutes, shown as 05:48. Tick 691 still
    // shows 05:45.
    const std::vector<ApproachCase> cases = {
        {"on time", [] {}, kAtSzczawne, CP852("E 371  05:45 Zagórz─Cisna       ")},
        {"first from Duszatyn", [] {}, kAtDuszatyn, CP852(" 3264  05:40 Cisna─Sanok       ")},
        {"first from Komańcza", [] {}, kAtKomancza, CP852(" 3208  06:30 Łupków─Łupków      ")},
        {"late: arrival plus lateness", [] { game.trains[2].arrivalLateness = 7; }, kAtSzczawne,
         CP852("E 371  05:48 Zagórz─Cisna       ")},
        {"odd tick shows the minute before", [] { game.trains[2].arrivalTime = 691; }, kAtSzczawne,
         CP852("E 371  05:45 Zagórz─Cisna       ")},
        {"a train gone to its signal is skipped", [] { game.trains[2].location = kBeforeZR; }, kAtSzczawne,
         CP852("E 309  05:50 Sanok─Łupków      ")},
        {"a departed train back at the neighbour is skipped",
         [] {
             // The location is left as the timetable set it, so it must be the flags that rule the
             // train out and bring up train 3.
             game.trains[2].arrived = true;
             game.trains[2].departed = true;
         },
         kAtSzczawne, CP852("E 309  05:50 Sanok─Łupków      ")},
        {"twelve-character origin",
         [] {
             // With trains 2 and 3 moved away, the next one has the longest origin. The origin is
             // not padded but the destination is filled to 12, so the length varies: 13 + 6 + 1 +
             // 12 = 32 for Zagórz, 38 for Ustrzyki Dln.
             game.trains[2].location = kOnP1;
             game.trains[3].location = kOnP2;
         },
         kAtSzczawne, CP852("E 311  06:25 Ustrzyki Dln─Cisna       ")},
        {"no train left",
         [] {
             for (TrainRecord& t : game.trains) t.arrived = true;
         },
         kAtSzczawne, ""},
    };
    for (const ApproachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case did to the trains before the next one arranges its own.
        BuildTimetable();
        c.arrange();
        EXPECT_EQ(ApproachText(c.location).Bytes(), c.expected);
    }
}

TEST_F(DiagramTest, HoldingTextIsNumberBarAndDestination) {
    struct HoldingCase {
        Byte train;
        std::string expected;
    };
    const std::vector<HoldingCase> cases = {
        {2, CP852("E 371│ Cisna       ")},
        {1, CP852(" 3264│ Sanok       ")},
        {6, CP852("E 314│ Ustrzyki Dln")},
    };
    for (const HoldingCase& c : cases) {
        EXPECT_EQ(HoldingText(game.trains[c.train]).Bytes(), c.expected);
        // 5 for the number, 1 for the bar, 1 blank and 12 for the destination. As the width is
        // fixed, one text drawn over another covers it completely.
        EXPECT_EQ(HoldingText(game.trains[c.train]).size(), 19u);
    }
}

}  // namespace
}  // namespace semator::testing
