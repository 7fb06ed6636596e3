#pragma once
// The adapter's screen as the bytes an xterm-compatible terminal with direct colour understands:
// only the cells that changed since the last frame, then the cursor. For a terminal that the
// program talks to without ncurses (the terminal widget of a web page).

#include <cstdint>
#include <optional>
#include <string>

#include "host/adapter_font.h"
#include "host/screen_cells.h"
#include "pc/video_adapter.h"

namespace semator {

class EscapeScreen {
public:
    // The bytes that bring the terminal from the last frame to this one; the first frame, and
    // the first after Invalidate, draws every cell.
    std::string Frame(const pc::VideoAdapter& adapter, const AdapterFont& font);
    // The terminal shows something else now (it was cleared, or the font changed).
    void Invalidate();
    // Cells shown over the bottom row by the next frame, until the program writes there.
    void ShowOverBottomRow(const pc::VideoAdapter& adapter, const std::optional<BottomRowCells>& cells) {
        cells_.ShowOverBottomRow(adapter, cells);
    }

private:
    void MoveTo(std::string& out, int column, int row);
    void Render(std::string& out, const CellLook& look);

    ScreenCells cells_;
    // What the terminal is known to have, as the last frame left it.
    std::optional<int> column_, row_;  // 0-based; none when unknown
    std::optional<CellLook> rendition_;
    std::optional<CursorLook> cursor_;
};

// The sequence that sets the look from plain rendition, in direct colour.
std::string RenditionOf(const CellLook& look);

}  // namespace semator
