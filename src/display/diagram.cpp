/*
 * Maps segments and movements to screen cells through two constant tables, and reads the same
 * tables backwards to tell what stands at a cell. The tables hold diagram lines, not rows;
 * painting and lookup both go through DiagramRow, so they stay in step when the scheme moves the
 * diagram. The two text functions at the end are separate from this: they compose a line about a
 * train from its record and leave the drawing to the caller.
 */
#include "display/diagram.h"

#include <span>

#include "console/formatting.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "state/game_state.h"

namespace semator {

namespace {

// A run of cells on one diagram row: columns first..last of row diagramTop + line.
struct CellRun {
    // Both ends belong to the run, so {12, 12, 10} is a single cell.
    Byte first;
    Byte last;
    Byte line;
};

struct SegmentCells {
    Byte segment;
    std::span<const CellRun> runs;
};

constexpr CellRun kZR_R3[] = {{5, 11, 10}};
constexpr CellRun kR3_R2[] = {{12, 12, 10}, {13, 13, 9}, {14, 14, 8}};
constexpr CellRun kR2_R1[] = {{15, 15, 7}, {16, 16, 6}, {17, 17, 5}};
constexpr CellRun kR1_P1[] = {{18, 23, 4}};
constexpr CellRun kR2_P2[] = {{16, 20, 7}};
constexpr CellRun kR3_P3[] = {{13, 20, 10}};
constexpr CellRun kP3_L1[] = {{45, 51, 10}};
constexpr CellRun kL1_RL[] = {{53, 74, 10}};
constexpr CellRun kL1_L2[] = {{52, 52, 10}, {51, 51, 9}, {50, 50, 8}};
constexpr CellRun kL3_L4[] = {{53, 53, 7}, {54, 54, 6}, {55, 55, 5}};
constexpr CellRun kP1_L4[] = {{48, 55, 4}};
constexpr CellRun kL4_CC[] = {{56, 56, 4}, {57, 57, 4}, {58, 58, 3}, {59, 59, 2}, {60, 74, 1}};
constexpr CellRun kP2_L2[] = {{45, 49, 7}};
constexpr CellRun kL2_L3[] = {{50, 52, 7}};
constexpr CellRun kTrackP1[] = {{24, 47, 4}};
constexpr CellRun kTrackP2[] = {{21, 44, 7}};
constexpr CellRun kTrackP3[] = {{21, 44, 10}};

// Code 15 has no entry, so painting it does nothing and no cell leads to it. No two runs share a
// cell, so the order of the entries does not affect SegmentAtCell.
constexpr SegmentCells kSegmentCells[] = {
    {1, kZR_R3},  {2, kR3_R2},  {3, kR2_R1},    {4, kR1_P1},    {5, kR2_P2},    {6, kR3_P3},
    {7, kP3_L1},  {8, kL1_RL},  {9, kL1_L2},    {10, kL3_L4},   {11, kP1_L4},   {12, kL4_CC},
    {13, kP2_L2}, {14, kL2_L3}, {16, kTrackP1}, {17, kTrackP2}, {18, kTrackP3},
};

// The indicator square of a movement: column and diagram line.
struct IndicatorCell {
    Byte movement;
    Byte column;
    Byte line;
};

// Movements 2, 3, 6 and 8 have no square. No two squares share a cell, so IndicatorAtCell can stop
// at its first match.
constexpr IndicatorCell kIndicators[] = {
    {1, 1, 10},  {5, 1, 9},    {4, 17, 8},  {7, 50, 5},  {9, 49, 8},
    {11, 49, 9}, {13, 49, 11}, {10, 78, 1}, {12, 78, 9}, {14, 78, 10},
};

constexpr Byte kIndicatorChar = kSquareGlyph;

}  // namespace

Byte DiagramRow(Byte line) { return static_cast<Byte>(scheme.diagramTop + line); }

void PaintSegment(SegmentCode segment, Byte attribute) {
    for (const SegmentCells& cells : kSegmentCells) {
        if (cells.segment != segment) continue;
        // This changes colours and leaves the characters alone, so the diagram's text has to be on
        // the screen already; drawing that text again afterwards would undo the paint.
        for (const CellRun& run : cells.runs) FillAttr(run.first, DiagramRow(run.line), run.last, attribute);
    }
}

void PaintMovementIndicator(MovementCode movement, Byte attribute) {
    for (const IndicatorCell& cell : kIndicators) {
        // Unlike a segment, a square brings its own character and replaces whatever the cell
        // showed.
        if (cell.movement == movement) PutCell(cell.column, DiagramRow(cell.line), attribute, kIndicatorChar);
    }
}

std::optional<SegmentCode> SegmentAtCell(Byte column, Byte row) {
    for (const SegmentCells& cells : kSegmentCells) {
        for (const CellRun& run : cells.runs) {
            if (DiagramRow(run.line) == row && column >= run.first && column <= run.last) {
                return static_cast<SegmentCode>(cells.segment);
            }
        }
    }
    return std::nullopt;
}

std::optional<MovementCode> IndicatorAtCell(Byte column, Byte row) {
    for (const IndicatorCell& cell : kIndicators) {
        if (cell.column == column && DiagramRow(cell.line) == row) return static_cast<MovementCode>(cell.movement);
    }
    return std::nullopt;
}

Text<32> HoldingText(const TrainRecord& t) {
    Text<32> text = t.trainNumber;
    text += "│ "_cp;
    text += t.destination;
    return text;
}

Text<40> ApproachText(LocationCode neighbour) {
    Byte found = kNoTrain;
    // The search stops at the first match, so with several trains waiting at the neighbour the
    // lowest index wins, not the earliest time. kNoTrain doubles as the "still searching" mark and
    // must therefore differ from every train index.
    for (int i = 1; i <= kTrainCount && found == kNoTrain; ++i) {
        const TrainRecord& t = game.trains[i];
        if (t.location == neighbour && !t.arrived) found = static_cast<Byte>(i);
    }
    Text<40> text;
    if (found == kNoTrain) return text;
    const TrainRecord& t = game.trains[found];
    // The time shown is the timetable's arrival plus the lateness, not the timetable's own.
    const auto expected = static_cast<Tick>(t.arrivalTime + t.arrivalLateness);
    text += t.trainNumber;
    text += "  "_cp;
    text += TwoDigits(ClockHours(expected));
    text += ":"_cp;
    text += TwoDigits(ClockMinutes(expected));
    text += " "_cp;
    text += t.origin;
    text += "─"_cp;
    text += t.destination;
    return text;
}

}  // namespace semator
