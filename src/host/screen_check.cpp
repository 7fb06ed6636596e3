/*
 * Computes one 32-bit check of what the adapter shows, and gives the last one again while nothing
 * it depends on has moved.
 */
#include "host/screen_check.h"

#include <array>

namespace semator {

namespace {

// 32-bit FNV-1a, folded over the bytes.
struct Fnv {
    std::uint32_t h = 0x811C9DC5u;
    void Add(std::uint8_t b) {
        h ^= b;
        h *= 0x01000193u;
    }
    void Add(std::uint32_t v) {
        // Lowest byte first, so the check does not depend on the machine's byte order.
        for (int i = 0; i < 4; ++i) Add(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

}  // namespace

std::uint32_t ScreenCheck::Of(const pc::VideoAdapter& adapter) {
    const Moment now{adapter.memoryWrites, adapter.displayStart, adapter.changes,      adapter.mode,
                     adapter.cursorColumn, adapter.cursorRow,    adapter.cursorShape, adapter.blink};
    if (checked_ == now) return check_;
    std::array<std::uint8_t, pc::kScreenColumns * pc::kScreenRows * 2> cells;
    adapter.LoadBlock(adapter.displayStart, cells.data(), cells.size());
    Fnv fnv;
    for (std::uint8_t b : cells) fnv.Add(b);
    fnv.Add(std::uint32_t{adapter.mode});
    fnv.Add(std::uint32_t{adapter.blink});
    // The cursor counts only where it shows.
    if (!adapter.CursorHidden()) fnv.Add(std::uint32_t{adapter.cursorColumn} | std::uint32_t{adapter.cursorRow} << 8);
    // The colours themselves are added, so a changed palette alters the check even when cells and
    // attributes stay the same.
    for (int nibble = 0; nibble < 16; ++nibble) {
        const pc::Rgb c = adapter.ColourOf(static_cast<pc::Byte>(nibble));
        fnv.Add(std::uint32_t{c.red} | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue} << 16);
    }
    checked_ = now;
    check_ = fnv.h;
    return check_;
}

}  // namespace semator
