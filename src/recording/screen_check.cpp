/*
 * Folds the visible cells, mode, cursor and colours into 32 bits. Of keeps the last result with a
 * snapshot of the adapter and folds again once the snapshot differs. Recordings store these
 * values, so a change to what is folded, or in what order, makes earlier recordings fail to match.
 */
#include "recording/screen_check.h"

#include <array>
#include <cstring>

namespace semator {

namespace {

// A 64-bit FNV-style fold, eight bytes at a time: a check is taken at every wait of the game.
struct Fold {
    std::uint64_t h = 0xCBF29CE484222325ull;
    void Add(std::uint64_t v) {
        h ^= v;
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    std::uint32_t Check() const { return static_cast<std::uint32_t>(h ^ (h >> 32)); }
};

}  // namespace

std::uint32_t ScreenCheck::Of(const pc::VideoAdapter& adapter) {
    // Whatever the fold reads must show up in one of these fields, or a stale check is returned.
    const Moment now{adapter.memoryWrites, adapter.displayStart, adapter.changes,     adapter.mode,
                     adapter.cursorColumn, adapter.cursorRow,    adapter.cursorShape, adapter.blink};
    if (checked_ == now) return check_;
    std::array<std::uint8_t, pc::kScreenColumns * pc::kScreenRows * 2> cells;
    adapter.LoadBlock(adapter.displayStart, cells.data(), cells.size());
    Fold fold;
    for (std::size_t at = 0; at < cells.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, cells.data() + at, 8);
        fold.Add(word);
    }
    fold.Add(std::uint64_t{adapter.mode} | std::uint64_t{adapter.blink} << 8);
    // The cursor counts only where it shows.
    if (!adapter.CursorHidden())
        fold.Add(std::uint64_t{1} << 32 | std::uint64_t{adapter.cursorColumn} | std::uint64_t{adapter.cursorRow} << 8);
    // The resolved colours are folded, so a changed palette counts even when the cells stay the
    // same.
    for (int nibble = 0; nibble < 16; ++nibble) {
        const pc::Rgb c = adapter.ColourOf(static_cast<Byte>(nibble));
        fold.Add(std::uint64_t{c.red} | std::uint64_t{c.green} << 8 | std::uint64_t{c.blue} << 16);
    }
    check_ = fold.Check();
    checked_ = now;
    return check_;
}

}  // namespace semator
