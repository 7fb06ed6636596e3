#pragma once
// The adapter's screen as a terminal draws it, whatever writes the bytes: which cells changed since
// the last frame, how each attribute looks at the terminal's colour depth, which character a glyph
// shows, and the cursor.

#include <array>
#include <cstdint>
#include <optional>

#include "host/adapter_font.h"
#include "host/pointer.h"
#include "host/terminal_colours.h"
#include "pc/video_adapter.h"

namespace semator {

class ScreenCells {
public:
    // The looks of the 256 attributes for the adapter as it is programmed now. True when they were
    // built anew (the adapter's colours or mode changed, or Forget was called): every cell must
    // then be drawn again.
    bool UpdateLooks(const pc::VideoAdapter& adapter, ColourDepth depth);
    const CellLook& Look(std::uint8_t attribute) const { return looks_[attribute]; }
    // The next UpdateLooks builds the looks again (a new terminal, a new depth).
    void Forget() { looksBuilt_ = false; }

    // Calls draw(column, row, character, attribute), 0-based, row by row, for each cell that
    // differs from the last drawn, or for every cell after Invalidate.
    template <typename Draw>
    void DrawChanged(const pc::VideoAdapter& adapter, Draw&& draw) {
        if (over_ && AdapterBottomRow(adapter) != under_) over_.reset();
        for (int row = 0; row < pc::kScreenRows; ++row) {
            for (int column = 0; column < pc::kScreenColumns; ++column) {
                const auto cell = CellAt(adapter, column, row);
                const auto character = static_cast<std::uint8_t>(cell >> 8);
                const auto attribute = static_cast<std::uint8_t>(cell & 0xFF);
                const int at = row * pc::kScreenColumns + column;
                std::uint16_t& shown = shown_[static_cast<std::size_t>(at)];
                if (drawn_ && shown == cell) continue;
                draw(column, row, character, attribute);
                shown = cell;
            }
        }
        drawn_ = true;
    }
    // Shows the cells over the bottom row, until the program writes there; none: the adapter's.
    void ShowOverBottomRow(const pc::VideoAdapter& adapter, const std::optional<BottomRowCells>& cells) {
        over_ = cells;
        if (cells) under_ = AdapterBottomRow(adapter);
    }
    bool ShowsOverBottomRow() const { return over_.has_value(); }
    // The terminal no longer shows what was drawn: the next DrawChanged draws every cell.
    void Invalidate() { drawn_ = false; }
    bool Drawn() const { return drawn_; }

private:
    static BottomRowCells AdapterBottomRow(const pc::VideoAdapter& adapter) {
        BottomRowCells cells{};
        for (int column = 0; column < pc::kScreenColumns; ++column) {
            cells[static_cast<std::size_t>(column)] = static_cast<std::uint16_t>(
                adapter.ShownChar(column + 1, pc::kScreenRows) << 8 | adapter.ShownAttr(column + 1, pc::kScreenRows));
        }
        return cells;
    }
    std::uint16_t CellAt(const pc::VideoAdapter& adapter, int column, int row) const {
        if (over_ && row == pc::kScreenRows - 1) return (*over_)[static_cast<std::size_t>(column)];
        return static_cast<std::uint16_t>(adapter.ShownChar(column + 1, row + 1) << 8 |
                                          adapter.ShownAttr(column + 1, row + 1));
    }

    std::optional<BottomRowCells> over_;  // shown over the bottom row
    BottomRowCells under_{};              // the adapter's bottom row when it was put there
    std::array<CellLook, 256> looks_{};
    bool looksBuilt_ = false;
    ColourDepth depth_ = ColourDepth::None;
    unsigned adapterChanges_ = 0;
    std::uint8_t adapterMode_ = 0;

    bool drawn_ = false;                          // every cell on the terminal is what shown_ says
    std::array<std::uint16_t, 80 * 25> shown_{};  // character << 8 | attribute of each cell drawn
};

// The character a UTF-8 terminal shows for the glyph: its own, or the nearest plain one where
// the C library does not know the glyph as one column wide.
char32_t Utf8Character(const Glyph& glyph);

// How the adapter's cursor shows on a terminal.
enum class CursorLook { Hidden, Normal, Block };
CursorLook CursorOf(const pc::VideoAdapter& adapter);

}  // namespace semator
