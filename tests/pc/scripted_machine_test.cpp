/*
 * Checks the simulated PC under the game through a scripted host: how typed keys reach ReadKey,
 * which addresses the video adapter accepts, and how the clock advances. The keyboard and clock
 * tests go through the game's own console calls, while the video tests address the adapter
 * directly.
 */
#include "support/fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/timing.h"
#include "pc/machine.h"
#include "pc/video_bios.h"

namespace semator::testing {
namespace {

using ScriptedMachine = Fresh;

TEST_F(ScriptedMachine, FunctionKeyIsReadAsZeroThenItsScanCode) {
    host.Type(ScriptedHost::Scan(59));
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0);
    // One key press takes two reads, so a key still counts as waiting between the zero and the
    // scan code.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_FALSE(KeyPressed());
}

// The BIOS buffer holds 15 keys typed ahead; the ones after them wait at the keyboard, in order,
// none lost.
TEST_F(ScriptedMachine, TheTypeAheadBufferHoldsFifteenKeys) {
    struct Case {
        std::size_t typed;
        std::size_t buffered;
    };
    for (const Case c : {Case{1, 1}, Case{14, 14}, Case{15, 15}, Case{16, 15}, Case{40, 15}}) {
        SCOPED_TRACE(c.typed);
        const std::string keys = std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCD").substr(0, c.typed);
        host.Type(keys);
        // With 16 keys typed, 15 are buffered and one waits outside. The loop below drains them
        // all, so the next case starts empty.
        EXPECT_EQ(pc::machine().dos.KeysWaiting(), c.buffered);
        std::string read;
        while (KeyPressed()) read += static_cast<char>(ReadKey());
        EXPECT_EQ(read, keys);
    }
}

TEST_F(ScriptedMachine, StoreOutsideVideoMemoryIsDropped) {
    auto& video = pc::machine().video;
    // These two addresses lie just below and just above the 64 KB from B0000 to BFFFF.
    video.Store(0xAFFFF, 1);
    video.Store(0xC0000, 1);
    EXPECT_EQ(video.droppedStores, 2u);
    EXPECT_EQ(video.Load(0xC0000), 0xFF);
}

// A block copy that reaches past either end of video memory does what the same bytes copied one
// by one would do.
TEST(VideoAdapterBlocks, BlockCopiesActLikeByteCopiesAtTheEdgesOfVideoMemory) {
    struct Case {
        std::uint64_t linear;
        std::size_t count;
    };
    // The cases lie inside, below, above or across an edge: 40 bytes from AFFF0 put 16 below the
    // start and 24 inside, and the last case overlaps both ends by 256 bytes.
    const Case cases[] = {
        {0xB8000, 6880}, {0xAFFF0, 40}, {0xBFFF0, 40}, {0xA0000, 100}, {0xC0010, 100}, {0xAFF00, 0x10200},
    };
    for (const Case& c : cases) {
        auto byBlock = std::make_unique<pc::VideoAdapter>();
        auto byByte = std::make_unique<pc::VideoAdapter>();
        std::vector<Byte> bytes(c.count);
        // The pattern repeats only after 256 bytes, so a block copied with a small shift would not
        // match.
        for (std::size_t i = 0; i < c.count; ++i) bytes[i] = static_cast<Byte>(i * 7 + 1);
        byBlock->StoreBlock(c.linear, bytes.data(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) byByte->Store(c.linear + i, bytes[i]);
        EXPECT_EQ(byBlock->droppedStores, byByte->droppedStores) << std::hex << c.linear;

        std::vector<Byte> loaded(c.count, 0);
        byBlock->LoadBlock(c.linear, loaded.data(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            ASSERT_EQ(loaded[i], byByte->Load(c.linear + i)) << std::hex << c.linear << " + " << i;
        }
    }
}

TEST_F(ScriptedMachine, ClockMovesOnlyWhenTheProgramWaits) {
    const std::uint64_t before = host.Elapsed();
    Pause(200);
    // The wait may overshoot by one or two hundredths but never ends early.
    EXPECT_GT(host.Elapsed() - before, 200u);
    EXPECT_LE(host.Elapsed() - before, 202u);
}

}  // namespace
}  // namespace semator::testing
