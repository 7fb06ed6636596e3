/*
 * Calls the low-level cell writers over a known background and compares the screen as a whole, so
 * that a stray cell fails a test just as a missing one does. A Snapshot is taken, the operation
 * runs, and the Changes since then must equal the expected cells. The test of clearing also sets
 * the BIOS row count and checks the cursor. The last test reads a single cell back instead, to see
 * which byte a letter becomes as the shared code page setting changes.
 */
#include <functional>
#include <string>
#include <vector>

#include "console/drawing.h"
#include "console/video.h"
#include "polish/code_page.h"
#include "support/fixture.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

class CellOutput : public Fresh {
protected:
    // The background goes on after the base set-up. As the expected cells show, it is '.' with
    // attribute 0x11, a pair that none of the cases draws, so that a written cell shows up as a
    // change.
    void SetUp() override {
        Fresh::SetUp();
        FillBackground();
    }
};

TEST_F(CellOutput, WritesExactlyTheCellsItIsAskedFor) {
    // The lists are compared in order, so expected cells go row by row, left to right within a
    // row.
    struct Case {
        const char* what;
        std::function<void()> write;
        std::vector<Cell> expected;
    };
    const std::string hundred(100, 'x');
    // The cast is needed because the string holds char and the view is made from Byte. The case's
    // lambda refers to this variable, so it must live until the loop has run.
    const TextView hundredText(reinterpret_cast<const Byte*>(hundred.data()), hundred.size());
    // Cells are addressed in one run through the rows: column 81 of row 4 is cell 3 * 80 + 80 =
    // 320 from zero, which is column 1 of row 5. In the same way ten letters from column 75 put a
    // to f in columns 75 to 80 and g to j in columns 1 to 4 below. A range whose first column or
    // row comes after its last draws nothing.
    const std::vector<Case> cases = {
        {"PutChar keeps the attribute", [] { PutChar(3, 4, 'A'); }, {{3, 4, 'A', 0x11}}},
        {"PutAttr keeps the character", [] { PutAttr(3, 4, 0x4E); }, {{3, 4, '.', 0x4E}}},
        {"PutCell", [] { PutCell(80, 25, 0x70, 'Z'); }, {{80, 25, 'Z', 0x70}}},
        {"PutChar at column 81 is column 1 of the next row", [] { PutChar(81, 4, 'A'); }, {{1, 5, 'A', 0x11}}},
        {"WriteText of an empty text", [] { WriteText(10, 10, 0x0F, TextView{}); }, {}},
        {"WriteText",
         [] { WriteText(10, 10, 0x0F, "P1 ZR"_cp); },
         {{10, 10, 'P', 0x0F}, {11, 10, '1', 0x0F}, {12, 10, ' ', 0x0F}, {13, 10, 'Z', 0x0F}, {14, 10, 'R', 0x0F}}},
        {"WriteText of 100 characters writes 80", [&] { WriteText(1, 3, 0x02, hundredText); },
         Cells(1, 80, 3, 'x', 0x02)},
        {"WriteText runs on into the next row", [] { WriteText(75, 7, 0x03, "abcdefghij"_cp); },
         Cells(75, 75, 7, 'a', 3) + Cells(76, 76, 7, 'b', 3) + Cells(77, 77, 7, 'c', 3) + Cells(78, 78, 7, 'd', 3) +
             Cells(79, 79, 7, 'e', 3) + Cells(80, 80, 7, 'f', 3) + Cells(1, 1, 8, 'g', 3) + Cells(2, 2, 8, 'h', 3) +
             Cells(3, 3, 8, 'i', 3) + Cells(4, 4, 8, 'j', 3)},
        {"FillAttr with first after last", [] { FillAttr(10, 5, 9, 0x4E); }, {}},
        {"FillAttr of one column", [] { FillAttr(10, 5, 10, 0x4E); }, {{10, 5, '.', 0x4E}}},
        {"FillAttr", [] { FillAttr(1, 5, 80, 0x4E); }, Cells(1, 80, 5, '.', 0x4E)},
        {"FillChars with first after last", [] { FillChars(10, 5, 9, '#'); }, {}},
        {"FillChars", [] { FillChars(20, 5, 22, '#'); }, Cells(20, 22, 5, '#', 0x11)},
        {"FillAttrBox", [] { FillAttrBox(2, 3, 3, 4, 0x30); }, Cells(2, 3, 3, '.', 0x30) + Cells(2, 3, 4, '.', 0x30)},
        {"FillAttrBox with first row after last", [] { FillAttrBox(2, 4, 3, 3, 0x30); }, {}},
        {"FillCharBox", [] { FillCharBox(5, 1, 5, 3, '|'); },
         Cells(5, 5, 1, '|', 0x11) + Cells(5, 5, 2, '|', 0x11) + Cells(5, 5, 3, '|', 0x11)},
        {"FillCharBox with first column after last", [] { FillCharBox(6, 1, 5, 3, '|'); }, {}},
        {"FillBox blanks the bottom line only", [] { FillBox(1, 25, 80, 25, 0x0F, ' '); }, Cells(1, 80, 25, ' ', 0x0F)},
        {"FillBox", [] { FillBox(40, 10, 41, 11, 0x1E, '*'); },
         Cells(40, 41, 10, '*', 0x1E) + Cells(40, 41, 11, '*', 0x1E)},
    };
    for (const auto& c : cases) {
        // Filled again for each case, since cells left by the one before could hide a write of the
        // same value.
        FillBackground();
        const auto before = Snapshot();
        c.write();
        EXPECT_EQ(Changes(before, Snapshot()), c.expected) << c.what;
    }
}

TEST_F(CellOutput, ClearScreenBlanksTheRowsTheBiosReportsAndHomesTheCursor) {
    struct Case {
        Byte rowsMinusOne;
        int rows;
    };
    // The BIOS holds the row count less one, so 24 stands for 25 rows and 42 for 43. The 25-row
    // case also shows that the rows below are left alone.
    for (const Case c : {Case{24, 25}, Case{42, 43}}) {
        FillBackground();
        pc::machine().bios.SetRowsMinusOne(c.rowsMinusOne);
        // Moved away from the corner first, or the check that clearing homes the cursor would
        // prove nothing.
        SetCursor(30, 12);
        const auto before = Snapshot();
        ClearScreen();
        std::vector<Cell> expected;
        for (int row = 1; row <= c.rows; ++row) expected = expected + Cells(1, 80, row, ' ', 0x07);
        EXPECT_EQ(Changes(before, Snapshot()), expected) << c.rows << " rows";
        EXPECT_EQ(CursorColumn(), 1);
        EXPECT_EQ(CursorRow(), 1);
    }
}

TEST_F(CellOutput, EveryOperationStoresPolishLettersInTheChosenCodePage) {
    // Brings operations with different parameters to one form: a single character that lands at
    // column 5, row 6.
    struct Operation {
        const char* name;
        std::function<void(Byte)> write;  // writes the character at (5, 6)
    };
    // A gauge of width 0 still has two cells, so its character is given for both styles and column
    // 5 gets it whichever style is used.
    const std::vector<Operation> operations = {
        {"PutChar", [](Byte c) { PutChar(5, 6, c); }},
        {"PutCell", [](Byte c) { PutCell(5, 6, 0x07, c); }},
        {"WriteText", [](Byte c) { WriteText(5, 6, 0x07, TextView(&c, 1)); }},
        {"FillChars", [](Byte c) { FillChars(5, 6, 5, c); }},
        {"FillCharBox", [](Byte c) { FillCharBox(5, 6, 5, 6, c); }},
        {"FillBox", [](Byte c) { FillBox(5, 6, 5, 6, 0x07, c); }},
        {"WriteHighlighted", [](Byte c) { WriteHighlighted(5, 6, 0x07, 0x70, TextView(&c, 1)); }},
        {"WriteChars", [](Byte c) { WriteChars(5, 6, TextView(&c, 1)); }},
        {"FillSpan", [](Byte c) { FillSpan(5, 6, 5, 0x07, c); }},
        {"DrawGauge", [](Byte c) { DrawGauge(5, 6, 0, 0x07, 0x07, c, c, 0); }},
        {"WriteStatusLine",
         [](Byte c) {
             // The tilde takes no cell: the four blanks fill columns 1 to 4 and the character
             // comes out in column 5.
             const Byte text[] = {'~', ' ', ' ', ' ', ' ', c};
             WriteStatusLine(6, 0x07, 0x70, TextView(text, 6));
         }},
    };
    struct Case {
        CodePage page;
        Byte smallL;   // ł
        Byte bigZDot;  // Ż
    };
    // Both letters are needed to tell the pages apart: Dhn and Cyfromat share 0x87 for the capital
    // and differ in the small letter. Npl has plain Latin letters in their place.
    const std::vector<Case> cases = {{CodePage::Latin2, 0x88, 0xBD}, {CodePage::Mazovia, 0x92, 0xA1},
                                     {CodePage::Npl, 'l', 'Z'},      {CodePage::Windows, 0xB3, 0xAF},
                                     {CodePage::Dhn, 0x8C, 0x87},    {CodePage::Cyfromat, 0x93, 0x87}};
    // A frame character must come through unchanged in each page, even though it is also outside
    // ASCII.
    const Byte doubleLine = "║"_cp[0];
    for (const auto& op : operations) {
        for (const auto& c : cases) {
            // Set before the writes because the conversion happens on the way to the screen: what
            // is read back is the byte stored there.
            polish.codePage = static_cast<Byte>(c.page);
            op.write("ł"_cp[0]);
            EXPECT_EQ(host.CharAt(5, 6), c.smallL) << op.name << " in code page " << int{polish.codePage};
            op.write("Ż"_cp[0]);
            EXPECT_EQ(host.CharAt(5, 6), c.bigZDot) << op.name << " in code page " << int{polish.codePage};
            op.write(doubleLine);
            EXPECT_EQ(host.CharAt(5, 6), doubleLine) << op.name << " in code page " << int{polish.codePage};
        }
    }
}

}  // namespace
}  // namespace semator::testing
