/*
 * Checks the drawing routines built on text and spans: highlighted strings, plain characters,
 * filled spans, gauges and the status line. Each test starts from the fixture's background, and
 * most compare the cells changed by one call with an exact list, so that length limits, wrapping
 * and rounding show as single cells. The status line is also read back cell by cell, because a
 * list of changes leaves out cells that already held the right value.
 */
#include <string>
#include <vector>

#include "console/drawing.h"
#include "console/video.h"
#include "support/fixture.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

class Drawing : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        FillBackground();
    }
    // Takes the length from the string, so NUL characters inside it count. A temporary string may
    // be passed within a drawing call, as it lives until that whole expression ends.
    static TextView View(const std::string& s) { return {reinterpret_cast<const Byte*>(s.data()), s.size()}; }
};

TEST_F(Drawing, HighlightStringsSwitchAttributesAtTildesAndRowsAtNul) {
    struct Case {
        const char* what;
        std::string text;
        Byte a, b;
        std::vector<Cell> expected;  // drawn from (10, 3)
    };
    // Strings holding a NUL are built with an explicit length, because a plain literal would be
    // cut at the first one. In "a~b\0c" the a is drawn in 0x01, the tilde switches to 0x02 for b,
    // and the NUL moves to column 10 of row 4 with 0x02 still in force, so c has it too.
    const std::vector<Case> cases = {
        {"empty", "", 0x01, 0x02, {}},
        {"no tilde", "ab", 0x01, 0x02, {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x01}}},
        {"one tilde splits the line",
         "ab~cd",
         0x01,
         0x02,
         {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x01}, {12, 3, 'c', 0x02}, {13, 3, 'd', 0x02}}},
        {"a tilde first", "~ab", 0x01, 0x02, {{10, 3, 'a', 0x02}, {11, 3, 'b', 0x02}}},
        {"a double tilde changes nothing", "a~~b", 0x01, 0x02, {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x01}}},
        {"tildes switch back and forth",
         "a~b~c",
         0x01,
         0x02,
         {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x02}, {12, 3, 'c', 0x01}}},
        {"A equal to B: the tilde is still not written", "a~b", 0x05, 0x05, {{10, 3, 'a', 0x05}, {11, 3, 'b', 0x05}}},
        {"NUL goes back to the start column of the next row",
         std::string("ab\0cd", 5),
         0x01,
         0x02,
         {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x01}, {10, 4, 'c', 0x01}, {11, 4, 'd', 0x01}}},
        {"NUL keeps the current attribute",
         std::string("a~b\0c", 5),
         0x01,
         0x02,
         {{10, 3, 'a', 0x01}, {11, 3, 'b', 0x02}, {10, 4, 'c', 0x02}}},
        {"two NULs skip a row", std::string("a\0\0b", 4), 0x01, 0x02, {{10, 3, 'a', 0x01}, {10, 5, 'b', 0x01}}},
    };
    for (const auto& c : cases) {
        FillBackground();
        const auto before = Snapshot();
        WriteHighlighted(10, 3, c.a, c.b, View(c.text));
        EXPECT_EQ(Changes(before, Snapshot()), c.expected) << c.what;
    }
}

TEST_F(Drawing, WriteCharsKeepsTheAttributesAndWritesAtMostEighty) {
    struct Case {
        Byte column;
        std::size_t length;
        std::vector<Cell> expected;  // on row 5, 'w' over attributes 0x11
    };
    // The limit counts characters, not columns: 85 are cut to 80, while seven from column 76 are
    // drawn whole, five up to the edge and two on the next row.
    const std::vector<Case> cases = {
        {1, 0, {}},
        {1, 85, Cells(1, 80, 5, 'w', 0x11)},
        {76, 7, Cells(76, 80, 5, 'w', 0x11) + Cells(1, 2, 6, 'w', 0x11)},
    };
    for (const auto& c : cases) {
        FillBackground();
        const auto before = Snapshot();
        WriteChars(c.column, 5, View(std::string(c.length, 'w')));
        EXPECT_EQ(Changes(before, Snapshot()), c.expected) << int{c.column} << ", " << c.length;
    }
}

// Unlike in a highlighted string, neither character steers the drawing here: each is stored in a
// cell of its own, the NUL as character 0.
TEST_F(Drawing, WriteCharsTakesTildeAndNulAsCharacters) {
    const auto before = Snapshot();
    WriteChars(1, 1, View(std::string("~\0", 2)));
    EXPECT_EQ(Changes(before, Snapshot()), (std::vector<Cell>{{1, 1, '~', 0x11}, {2, 1, 0, 0x11}}));
}

TEST_F(Drawing, FillSpanFillsFirstToLastInclusive) {
    struct Case {
        Byte first, last;
        std::vector<Cell> expected;
    };
    // Equal ends give one cell; a first column after the last gives none, with no wrapping round
    // from column 80 to column 1.
    const std::vector<Case> cases = {
        {10, 20, Cells(10, 20, 7, '=', 0x3F)},
        {10, 10, Cells(10, 10, 7, '=', 0x3F)},
        {10, 9, {}},
        {80, 1, {}},
    };
    for (const auto& c : cases) {
        FillBackground();
        const auto before = Snapshot();
        FillSpan(c.first, 7, c.last, 0x3F, '=');
        EXPECT_EQ(Changes(before, Snapshot()), c.expected) << int{c.first} << ".." << int{c.last};
    }
}

TEST_F(Drawing, GaugeHasWidthPlusTwoCellsWithAtLeastOneInEachStyle) {
    struct Case {
        Byte column, width, percent;
        int full;  // cells in the full style, from the column on
    };
    // The full cells number 1 plus the percentage of the width, rounded. For width 10, 4% is 0.4
    // and gives 1 + 0, while 5% is 0.5 and gives 1 + 1; for width 20, 33% is 6.6 and gives 1 + 7 =
    // 8. At 100% one cell is still left in the other style.
    const std::vector<Case> cases = {
        {68, 10, 0, 1},    {68, 10, 50, 6},  {68, 10, 90, 10},
        {68, 10, 100, 11}, {68, 10, 4, 1},   {68, 10, 5, 2},  // halves round up
        {1, 20, 33, 8},    {1, 20, 100, 21}, {30, 0, 100, 1},
    };
    for (const auto& c : cases) {
        FillBackground();
        const auto before = Snapshot();
        DrawGauge(c.column, 2, c.width, 0x0A, 0x02, '#', '-', c.percent);
        // The gauge takes two cells more than its width: from column 68 with width 10 it ends at
        // column 79.
        const int last = c.column + c.width + 1;
        const auto expected =
            Cells(c.column, c.column + c.full - 1, 2, '#', 0x0A) + Cells(c.column + c.full, last, 2, '-', 0x02);
        EXPECT_EQ(Changes(before, Snapshot()), expected)
            << "column " << int{c.column} << ", width " << int{c.width} << ", " << int{c.percent} << "%";
    }
}

TEST_F(Drawing, SpeedGaugeShowsElevenMinusTheSpeedInLightGreen) {
    for (int speed = 1; speed <= 10; ++speed) {
        FillBackground();
        const auto before = Snapshot();
        // Speed 1 gives 90%, so 1 + 9 = 10 full cells, columns 68 to 77; speed 10 gives 0% and
        // leaves column 68 alone. Both parts use the same character, so the attribute alone tells
        // them apart.
        DrawGauge(68, 2, 10, 0x0A, 0x02, 254, 254, static_cast<Byte>(100 - 10 * speed));
        const auto expected = Cells(68, 78 - speed, 2, 254, 0x0A) + Cells(79 - speed, 79, 2, 254, 0x02);
        EXPECT_EQ(Changes(before, Snapshot()), expected) << "speed " << speed;
    }
}

TEST_F(Drawing, StatusLineClearsTheWholeRowFirst) {
    // A longer message in another attribute goes first, so that any part of it left behind by the
    // shorter one would be seen.
    WriteText(1, 25, 0x4E, " Pociąg nie może wjechać na zajęty tor P2."_cp);
    const auto before = Snapshot();
    WriteStatusLine(25, 0x70, 0x74, "Kod: ~P1"_cp);
    const auto after = Snapshot();
    // The tilde takes no cell, so the eight characters fill seven columns. The rest of the row is
    // blank in the first attribute, not in the one the tilde switched to.
    const auto expected = Cells(1, 1, 25, 'K', 0x70) + Cells(2, 2, 25, 'o', 0x70) + Cells(3, 3, 25, 'd', 0x70) +
                          Cells(4, 4, 25, ':', 0x70) + Cells(5, 5, 25, ' ', 0x70) + Cells(6, 6, 25, 'P', 0x74) +
                          Cells(7, 7, 25, '1', 0x74) + Cells(8, 80, 25, ' ', 0x70);
    // Every cell of the row is either rewritten or already equal to what it should be.
    std::vector<Cell> row;
    for (int c = 1; c <= 80; ++c) row.push_back({c, 25, host.CharAt(c, 25), host.AttrAt(c, 25)});
    EXPECT_EQ(row, expected);
    // The comparison above covers row 25 alone; this one makes sure that clearing it touched no
    // other row.
    for (const Cell& changed : Changes(before, after)) EXPECT_EQ(changed.row, 25) << changed;
}

TEST_F(Drawing, StatusLineDrawsTheFirstHundredCharacters) {
    // Twenty characters over the limit: 80 fill row 10, 20 go to row 11, and the remaining 20 are
    // not drawn.
    const std::string text(120, 's');
    const auto before = Snapshot();
    WriteStatusLine(10, 0x07, 0x70, View(text));
    // Like every highlight string it is not clipped: the last 20 run on into the next row.
    EXPECT_EQ(Changes(before, Snapshot()), Cells(1, 80, 10, 's', 0x07) + Cells(1, 20, 11, 's', 0x07));
}

}  // namespace
}  // namespace semator::testing
