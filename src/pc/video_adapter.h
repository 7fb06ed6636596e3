#pragma once
// The emulated text video adapter: video memory for segments 0xB000 and 0xB800, the displayed
// page, the hardware cursor, blink or bright backgrounds, and the attribute palette and DAC.

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/types.h"

namespace semator::pc {

// A real-mode segment:offset address.
struct FarAddress {
    Word segment = 0;
    Word offset = 0;
    constexpr std::uint32_t Linear() const { return std::uint32_t{segment} * 16 + offset; }
    friend constexpr bool operator==(FarAddress, FarAddress) = default;
};

inline constexpr Word kMonoSegment = 0xB000;
inline constexpr Word kColourSegment = 0xB800;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Rgb {
    Byte red = 0, green = 0, blue = 0;  // 6-bit DAC values, 0..63
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

class VideoAdapter {
public:
    static constexpr std::uint32_t kMemoryStart = 0xB0000;
    static constexpr std::uint32_t kMemorySize = 0x10000;  // 0xB0000..0xBFFFF

    VideoAdapter() { ResetPalette(); }

    // Stores and loads by linear address; a store outside video memory is dropped and a load
    // outside it reads 0xFF, as on an empty bus.
    void Store(std::uint64_t linear, Byte value) {
        if (linear >= kMemoryStart && linear - kMemoryStart < kMemorySize) {
            memory_[linear - kMemoryStart] = value;
            ++memoryWrites;
        } else {
            ++droppedStores;
        }
    }
    Byte Load(std::uint64_t linear) const {
        if (linear >= kMemoryStart && linear - kMemoryStart < kMemorySize) return memory_[linear - kMemoryStart];
        return 0xFF;
    }

    // Block copies by linear address; each byte follows the rule of Store or Load.
    void StoreBlock(std::uint64_t linear, const Byte* from, std::size_t count);
    void LoadBlock(std::uint64_t linear, Byte* to, std::size_t count) const;

    // The cell shown at (column, row), both 1-based, on the displayed page.
    Byte ShownChar(int column, int row) const { return Load(ShownCellAddress(column, row)); }
    Byte ShownAttr(int column, int row) const { return Load(ShownCellAddress(column, row) + 1); }
    std::uint32_t ShownCellAddress(int column, int row) const {
        return displayStart + static_cast<std::uint32_t>((row - 1) * 160 + (column - 1) * 2);
    }

    // The colour an attribute nibble shows: palette register, then DAC.
    Rgb ColourOf(Byte nibble) const { return dac[palette[nibble & 0x0F] & 0x3F]; }

    void ResetPalette();
    void GreyDac(int first, int count);
    void ClearMemory(std::uint32_t linear, std::uint32_t bytes, Byte character, Byte attribute);

    Byte mode = 3;                         // the mode the adapter is programmed for
    std::uint32_t displayStart = 0xB8000;  // linear address of the displayed page
    Byte cursorColumn = 0;                 // 0-based hardware cursor
    Byte cursorRow = 0;
    Word cursorShape = 0x0607;        // start scan line (high byte), end scan line (low byte)
    bool blink = true;                // bit 7 blinks (true) or selects a bright background
    std::array<Byte, 16> palette{};   // attribute palette registers
    std::array<Rgb, 256> dac{};       // DAC colour registers
    unsigned changes = 0;             // bumped by every mode, palette or blink change
    std::uint64_t droppedStores = 0;  // stores that fell outside video memory
    std::uint64_t memoryWrites = 0;   // stores and block stores into video memory
    unsigned modeSets = 0;            // video mode sets since power-on

    // True while the cursor shape shows no cursor (start line above end line or bit 5 set).
    bool CursorHidden() const {
        Byte start = cursorShape >> 8, end = cursorShape & 0xFF;
        return (start & 0x20) != 0 || (start & 0x1F) > (end & 0x1F);
    }

    friend bool operator==(const VideoAdapter&, const VideoAdapter&) = default;

private:
    std::array<Byte, kMemorySize> memory_{};
};

}  // namespace semator::pc
