/*
 * Checks which cells a drawing pass gives out when the adapter's memory has changed, and how a row
 * laid over the bottom line yields to the program's own writing. Each pass remembers what it has
 * shown, so the order of passes matters: a change turns up in the next one only.
 */
#include "host/screen_cells.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "host/scripted_host.h"
#include "pc/machine.h"
#include "shell/reset.h"

namespace semator::testing {
namespace {

using Cells = std::map<std::pair<int, int>, std::uint16_t>;  // (column, row), 0-based

Cells Drawn(ScreenCells& cells, const pc::VideoAdapter& adapter) {
    Cells drawn;
    cells.DrawChanged(adapter, [&](int column, int row, std::uint8_t character, std::uint8_t attribute) {
        // The character is in the high byte and the attribute in the low one, as in
        // BottomRowCells.
        drawn[{column, row}] = static_cast<std::uint16_t>(character << 8 | attribute);
    });
    return drawn;
}

TEST(ScreenCells, CellsShownOverTheBottomRowStayUntilTheProgramWritesThere) {
    ScriptedHost host;
    ResetEverything(host);
    pc::VideoAdapter& adapter = pc::machine().video;
    ScreenCells cells;
    // Takes in the screen left by the reset, so that later passes hold changes alone.
    Drawn(cells, adapter);

    BottomRowCells over{};
    over.fill(' ' << 8 | 0x0B);
    over[1] = 'Z' << 8 | 0x0B;
    cells.ShowOverBottomRow(adapter, over);
    Cells drawn = Drawn(cells, adapter);
    EXPECT_EQ(drawn.size(), 80u);
    EXPECT_EQ((drawn[{1, 24}]), 'Z' << 8 | 0x0B);
    EXPECT_TRUE(Drawn(cells, adapter).empty());
    // A cell written elsewhere leaves them.
    adapter.Store(0xB8000, 'X');
    EXPECT_EQ(Drawn(cells, adapter).size(), 1u);
    EXPECT_TRUE(cells.ShowsOverBottomRow());
    // The program writes on the bottom row: the adapter's row is shown again, whole.
    adapter.Store(0xB8000 + 24 * 160 + 2 * 70, 'Q');
    drawn = Drawn(cells, adapter);
    EXPECT_FALSE(cells.ShowsOverBottomRow());
    EXPECT_EQ((drawn[{70, 24}] >> 8), 'Q');
    // Column 1 was not written to, but it still showed the Z, so it has to be drawn again.
    EXPECT_EQ(drawn.count({1, 24}), 1u);
    // Taken away, they leave the adapter's row.
    cells.ShowOverBottomRow(adapter, over);
    Drawn(cells, adapter);
    cells.ShowOverBottomRow(adapter, std::nullopt);
    EXPECT_EQ(Drawn(cells, adapter).count({1, 24}), 1u);
}

}  // namespace
}  // namespace semator::testing
