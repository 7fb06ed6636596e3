/*
 * Checks how finished shifts are kept as lines of tab-separated text and shown as a table of
 * scores. A line is written and parsed back to an equal value, and the tag at its front tells
 * which fields follow: v1 has no par, v2 has one, and v3 adds a level. A line that breaks its
 * format gives no value, and reading a whole file passes over it and keeps the rest. The table is
 * then built from lines in any order, grouped by seed and level and sorted within each group.
 */
#include "app/score_table.h"

#include <gtest/gtest.h>

namespace semator::testing {
namespace {

// Fills in what most cases don't care about: speeds, an ending at 823 minutes after midnight
// (13:43) and a par of 3. The level stays at its default, which is written as v2.
ScoreLine Line(const char* ended, const char* seed, long delay, const char* recording = "shift-1.rec",
               std::optional<long> par = 3) {
    return {ended, seed, delay, "1,5", 823, recording, par};
}

TEST(ScoreTable, ALineReadsBackAsItWasWritten) {
    // The three lines cover a full one, one without seed or recording whose par is 0, and one with
    // no par at all. A par of 0 and a missing par must stay apart on the way back.
    for (const ScoreLine& line : {Line("2025-03-07 09:45", "TATRY", 42), Line("1999-12-31 23:59", "", 0, "", 0),
                                  ScoreLine{"2025-03-07 09:45", "20250307", 123456, "-", 0, "x.rec", std::nullopt}}) {
        const std::string text = ScoreLineText(line);
        // The file keeps one shift to a line, so a newline inside the text would split it.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(ParseScoreLine(text), line) << text;
    }
    // An empty seed or recording is written as a dash, so no field is left blank.
    EXPECT_EQ(ScoreLineText(Line("2025-03-07 09:45", "", 7, "")), "v2\t2025-03-07 09:45\t-\t7\t1,5\t823\t-\t3");
}

// The lines written before shifts had a par read on, without it.
TEST(ScoreTable, ALineOfTheFirstFormatHasNoPar) {
    EXPECT_EQ(ParseScoreLine("v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec"),
              Line("2025-03-07 09:45", "TATRY", 42, "shift-1.rec", std::nullopt));
}

// A shift of a harder level keeps its level, in a format of its own; level 1 is written as before.
TEST(ScoreTable, AShiftOfAHarderLevelKeepsItsLevel) {
    ScoreLine hard = Line("2025-03-07 09:45", "TATRY", 42);
    hard.level = 4;
    EXPECT_EQ(ScoreLineText(hard), "v3\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3\t4");
    EXPECT_EQ(ParseScoreLine(ScoreLineText(hard)), hard);
    EXPECT_EQ(ParseScoreLine("v2\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3")->level, 1);
    // A level above 5, an empty level, and a level on a v2 line, which has no place for one.
    for (const char* damaged : {"v3\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3\t6",
                                "v3\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3\t",
                                "v2\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3\t4"}) {
        EXPECT_FALSE(ParseScoreLine(damaged)) << damaged;
    }
    // A block for each seed and level, the levels in order, best first within each.
    ScoreLine easy = Line("2025-03-07 10:00", "TATRY", 50, "b.rec");
    ScoreLine hardBetter = Line("2025-03-07 11:00", "TATRY", 30, "c.rec");
    hardBetter.level = 4;
    // The level 4 block must list 30 minutes (c.rec) before 42 (shift-1.rec), though they are
    // passed the other way round.
    const std::string table = ScoreTableText({hard, easy, hardBetter});
    std::size_t at = 0;
    // The newline after the first heading keeps it from matching the heading of level 4, which
    // begins with the same words.
    for (const std::string text : {"Seed TATRY\n", "b.rec", "Seed TATRY, level 4\n", "c.rec", "shift-1.rec"}) {
        const std::size_t found = table.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << ":\n" << table;
        at = found;
    }
}

TEST(ScoreTable, ADamagedLineIsSkipped) {
    const std::string good = ScoreLineText(Line("2025-03-07 09:45", "TATRY", 42));
    // Wrong field counts come first, then single fields out of their range: a par of 43 exceeds
    // the delay of 42, though it is the least delay possible. In the CSI line the digit 2 is
    // spelled \x32 because a hex escape takes in every hex digit after it, and a plain 2 would
    // join \x9b.
    const char* const damaged[] = {
        "",
        "v2\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3",
        "v3\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t3",
        "v2\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\tpar",
        "v2\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\t43",
        "v1\t2025-03-07\tTATRY\t42\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\ttatry\t42\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTA-RY\t42\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTATRY\t-42\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTATRY\t9999999999\t1,5\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\tfast\t823\tshift-1.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\t../x.rec",
        // Controls that would reach the terminal: ESC, DEL, and CSI as a C1 control in UTF-8.
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tx\x1b]0;title\x07.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tx\x7f.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tx\xc2\x9b\x32J.rec",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823",
        "v1\t2025-03-07 09:45\tTATRY\t42\t1,5\t823\tshift-1.rec\textra",
        "\xff\xfe garbage",
    };
    // Good lines stand before and after the damaged ones, so a count of 2 shows that a bad line
    // neither stops the reading nor swallows the next. The 20 characters at the end reach just
    // past the date.
    std::string file = good + "\n";
    for (const char* line : damaged) {
        EXPECT_FALSE(ParseScoreLine(line)) << line;
        file += std::string(line) + "\n";
    }
    // The last line cut short, as by a full disk.
    file += good + "\n" + good.substr(0, 20);
    EXPECT_EQ(ParseScoreFile(file).size(), 2u);
}

TEST(ScoreTable, BestFirstForEachSeedAndShiftsWithoutASeedLast) {
    // BIES comes before TATRY by name despite its worse delay, and the shift without a seed comes
    // last despite its 3 minutes. The two TATRY shifts of 12 minutes tie, and the earlier date,
    // e.rec, goes first. Its row shows 12 - 3 = 9 avoidable minutes.
    const std::string table = ScoreTableText({
        Line("2025-03-07 09:45", "", 3, "a.rec"),
        Line("2025-03-07 10:00", "TATRY", 50, "b.rec"),
        Line("2025-03-06 10:00", "TATRY", 12, "c.rec"),
        Line("2025-03-07 11:00", "BIES", 99, "d.rec"),
        Line("2025-03-05 10:00", "TATRY", 12, "e.rec"),
    });
    const std::vector<std::string> order = {"Seed BIES", "d.rec", "Seed TATRY",     "e.rec",
                                            "c.rec",     "b.rec", "Without a seed", "a.rec"};
    std::size_t at = 0;
    for (const std::string& text : order) {
        // Each search starts where the last text was found, so a text that stands too early in the
        // table is missed and fails.
        const std::size_t found = table.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after " << at << ":\n" << table;
        at = found;
    }
    // The speeds the file keeps as the game's levels (1 and 5) as players read them.
    EXPECT_NE(table.find("      12     3          9  2025-03-05 10:00  6,10       13:43  e.rec"), std::string::npos)
        << table;
    // A line without a par shows none.
    EXPECT_NE(ScoreTableText({Line("2025-03-05 10:00", "TATRY", 12, "e.rec", std::nullopt)})
                  .find("      12     -          -  2025-03-05 10:00"),
              std::string::npos);
}

}  // namespace
}  // namespace semator::testing
