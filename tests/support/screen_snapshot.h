#pragma once
// The one snapshot of the screen for tests: the video memory of page 0, and the cells that changed
// between two snapshots, so that a test can state exactly which cells an operation wrote and that
// it wrote no others.

#include <cstdint>
#include <ostream>
#include <vector>

#include "console/video.h"
#include "pc/machine.h"

namespace semator::testing {

struct Cell {
    int column = 0;
    int row = 0;
    Byte character = 0;
    Byte attribute = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Cell& c) {
        return os << "(" << c.column << "," << c.row << " char 0x" << std::hex << int{c.character} << " attr 0x"
                  << int{c.attribute} << std::dec << ")";
    }
};

// Where a cell is, 1-based.
struct CellPosition {
    int column;
    int row;
    friend bool operator==(CellPosition, CellPosition) = default;
    friend auto operator<=>(CellPosition, CellPosition) = default;
};

// The 43 rows of page 0 that a screen copy holds, character and attribute of each cell as video
// memory has them.
using ScreenSnapshot = std::vector<Byte>;

// The snapshot at the colour segment or the monochrome one.
inline ScreenSnapshot Snapshot(Word segment = pc::kColourSegment) {
    const auto& video = pc::machine().video;
    const std::uint32_t base = pc::FarAddress{segment, 0}.Linear();
    std::vector<Byte> bytes(kScreenSaveBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = video.Load(base + i);
    return bytes;
}

// The cells of `after` that differ from `before`, in screen order, with their new contents.
inline std::vector<Cell> Changes(const ScreenSnapshot& before, const ScreenSnapshot& after) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i + 1 < before.size(); i += 2) {
        if (before[i] != after[i] || before[i + 1] != after[i + 1]) {
            const int cell = static_cast<int>(i / 2);
            cells.push_back({cell % 80 + 1, cell / 80 + 1, after[i], after[i + 1]});
        }
    }
    return cells;
}

// Where the cells of `after` that differ from `before` are, in screen order.
inline std::vector<CellPosition> ChangedCells(const ScreenSnapshot& before, const ScreenSnapshot& after) {
    std::vector<CellPosition> positions;
    for (const Cell& cell : Changes(before, after)) positions.push_back({cell.column, cell.row});
    return positions;
}

// The character of a cell in the snapshot.
inline Byte CharIn(const ScreenSnapshot& snapshot, int column, int row) {
    const int at = ((row - 1) * 80 + column - 1) * 2;
    return snapshot[static_cast<std::size_t>(at)];
}

// Cells first..last of a row, all with the same contents.
inline std::vector<Cell> Cells(int first, int last, int row, Byte character, Byte attribute) {
    std::vector<Cell> cells;
    for (int c = first; c <= last; ++c) cells.push_back({c, row, character, attribute});
    return cells;
}

inline std::vector<Cell> operator+(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fills the 43 rows of page 0 with a background that no operation under test writes: character
// '.' in attribute 0x11.
inline void FillBackground(Word segment = pc::kColourSegment) {
    auto& video = pc::machine().video;
    const std::uint32_t base = pc::FarAddress{segment, 0}.Linear();
    for (std::size_t i = 0; i < kScreenSaveBytes; i += 2) {
        video.Store(base + i, '.');
        video.Store(base + i + 1, 0x11);
    }
}

// Fills the 43 rows with a pattern in which neighbouring cells differ, characters and attributes.
inline void FillPattern(Word segment = pc::kColourSegment) {
    auto& video = pc::machine().video;
    const std::uint32_t base = pc::FarAddress{segment, 0}.Linear();
    for (std::size_t i = 0; i < kScreenSaveBytes; ++i) video.Store(base + i, static_cast<Byte>(i * 7 + i / 160));
}

}  // namespace semator::testing
