/*
 * Rebuilds the 256 looks when colours, mode or depth change, and turns glyphs and the cursor into
 * what a terminal can show.
 */
#include "host/screen_cells.h"

#include <wchar.h>

namespace semator {

bool ScreenCells::UpdateLooks(const pc::VideoAdapter& adapter, ColourDepth depth) {
    if (looksBuilt_ && depth == depth_ && adapter.changes == adapterChanges_ && adapter.mode == adapterMode_) {
        return false;
    }
    for (int a = 0; a < 256; ++a) {
        looks_[static_cast<std::size_t>(a)] = LookOf(static_cast<std::uint8_t>(a), adapter, depth);
    }
    depth_ = depth;
    adapterChanges_ = adapter.changes;
    adapterMode_ = adapter.mode;
    looksBuilt_ = true;
    // The looks of cells already on the terminal are stale, so the next DrawChanged must draw them
    // all.
    drawn_ = false;
    return true;
}

char32_t Utf8Character(const Glyph& glyph) {
    // A character of any other width would shift the rest of its row.
    const auto wide = static_cast<wchar_t>(glyph.unicode);
    return wcwidth(wide) == 1 ? glyph.unicode : static_cast<char32_t>(static_cast<unsigned char>(glyph.ascii));
}

CursorLook CursorOf(const pc::VideoAdapter& adapter) {
    if (adapter.CursorHidden() || adapter.cursorColumn >= pc::kScreenColumns || adapter.cursorRow >= pc::kScreenRows) {
        return CursorLook::Hidden;
    }
    // A cursor from the top of the cell down is the block cursor.
    return ((adapter.cursorShape >> 8) & 0x1F) <= 3 ? CursorLook::Block : CursorLook::Normal;
}

}  // namespace semator
