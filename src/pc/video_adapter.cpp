#include "pc/video_adapter.h"

#include <algorithm>
#include <cstring>

namespace semator::pc {

void VideoAdapter::ResetPalette() {
    // The EGA-compatible attribute palette: colour 6 is brown (0x14), 8..15 the bright set.
    static constexpr std::array<Byte, 16> kDefaultPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    palette = kDefaultPalette;
    // The 64 EGA colours (bits rgbRGB: primaries weigh 2/3, secondaries 1/3), repeated over the
    // four banks of the DAC, as the BIOS loads them for the 16-colour text modes.
    for (int i = 0; i < 256; ++i) {
        int e = i & 0x3F;
        auto level = [e](int primaryBit, int secondaryBit) {
            return static_cast<Byte>(((e >> primaryBit) & 1) * 42 + ((e >> secondaryBit) & 1) * 21);
        };
        dac[i] = Rgb{level(2, 5), level(1, 4), level(0, 3)};
    }
    ++changes;
}

void VideoAdapter::GreyDac(int first, int count) {
    const int begin = first < 0 ? 0 : first;
    const int end = count > 256 - first ? 256 : first + count;
    for (int i = begin; i < end; ++i) {
        const Rgb c = dac[i];
        // 30 % red, 59 % green, 11 % blue, rounded half up, in whole numbers so that no
        // rounding of fractions can tip a half the wrong way.
        const auto grey = static_cast<Byte>((30 * c.red + 59 * c.green + 11 * c.blue + 50) / 100);
        dac[i] = Rgb{grey, grey, grey};
    }
    ++changes;
}

namespace {
// The part of [linear, linear + count) that lies in video memory, as offsets into the block.
struct Overlap {
    std::size_t first = 0, last = 0;  // last is one past the end; first == last when none
};
Overlap OverlapOf(std::uint64_t linear, std::size_t count) {
    const std::uint64_t begin = std::max<std::uint64_t>(linear, VideoAdapter::kMemoryStart);
    const std::uint64_t end =
        std::min<std::uint64_t>(linear + count, VideoAdapter::kMemoryStart + VideoAdapter::kMemorySize);
    if (begin >= end) return {};
    return {static_cast<std::size_t>(begin - linear), static_cast<std::size_t>(end - linear)};
}
}  // namespace

void VideoAdapter::StoreBlock(std::uint64_t linear, const Byte* from, std::size_t count) {
    const Overlap in = OverlapOf(linear, count);
    if (in.first < in.last) {
        std::memcpy(&memory_[linear + in.first - kMemoryStart], from + in.first, in.last - in.first);
        ++memoryWrites;
    }
    droppedStores += count - (in.last - in.first);
}

void VideoAdapter::LoadBlock(std::uint64_t linear, Byte* to, std::size_t count) const {
    const Overlap in = OverlapOf(linear, count);
    std::memset(to, 0xFF, in.first);
    if (in.first < in.last) std::memcpy(to + in.first, &memory_[linear + in.first - kMemoryStart], in.last - in.first);
    std::memset(to + in.last, 0xFF, count - in.last);
}

void VideoAdapter::ClearMemory(std::uint32_t linear, std::uint32_t bytes, Byte character, Byte attribute) {
    for (std::uint32_t i = 0; i + 1 < bytes; i += 2) {
        Store(linear + i, character);
        Store(linear + i + 1, attribute);
    }
}

}  // namespace semator::pc
