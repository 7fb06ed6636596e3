#include "fixture.h"
#include "console/keyboard.h"
#include "console/timing.h"
#include "pc/video_bios.h"

namespace semator::testing {
namespace {

using ScriptedMachine = Fresh;

TEST_F(ScriptedMachine, FunctionKeyIsReadAsZeroThenItsScanCode) {
    host.Type(ScriptedHost::Scan(59));
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(ScriptedMachine, StoreOutsideVideoMemoryIsDropped) {
    auto& video = pc::machine().video;
    video.Store(0xAFFFF, 1);
    video.Store(0xC0000, 1);
    EXPECT_EQ(video.droppedStores, 2u);
    EXPECT_EQ(video.Load(0xC0000), 0xFF);
}

TEST_F(ScriptedMachine, ClockMovesOnlyWhenTheProgramWaits) {
    const std::uint64_t before = host.Elapsed();
    Pause(200);
    EXPECT_GT(host.Elapsed() - before, 200u);
    EXPECT_LE(host.Elapsed() - before, 202u);
}

}  // namespace
}  // namespace semator::testing
