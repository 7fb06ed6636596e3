/*
 * Checks saving the screen and putting it back, and what happens when memory for the copy runs
 * out. PushScreen takes a copy, and PopScreen or DropScreen gives its memory back, the first
 * restoring the screen and the second leaving it alone. The memory tests set dos.heapLimit and
 * read the exit code through ExitCodeOf, where -1 means that the program did not end.
 */
#include <vector>

#include "console/timing.h"
#include "console/video.h"
#include "support/fixture.h"
#include "support/screen_snapshot.h"

namespace semator::testing {
namespace {

class ScreenCopies : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        ScreenInit();
        FillPattern();
    }
    // Leaves the copy taken; the caller has to finish with PopScreen or DropScreen.
    void ShowMessage() {
        PushScreen();
        FillBox(20, 14, 60, 14, 0x4F, ' ');
        WriteText(20, 14, 0x4F, " Pociąg 3 opóźniony o 5 minut."_cp);
        Pause(200);
    }
};

TEST_F(ScreenCopies, PopScreenPutsBackEveryCharacterAndAttribute) {
    const auto before = Snapshot();
    ShowMessage();
    ASSERT_NE(Snapshot(), before);
    PopScreen();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenCopies, DropScreenLeavesTheScreenAsItIsAndEmptiesTheSlot) {
    ShowMessage();
    const auto withMessage = Snapshot();
    DropScreen();
    EXPECT_EQ(Snapshot(), withMessage);
    EXPECT_EQ(console.screenCopy, nullptr);
    // The slot can be taken again, and gives back what it took then.
    PushScreen();
    WriteText(1, 1, 0x07, "x"_cp);
    PopScreen();
    EXPECT_EQ(Snapshot(), withMessage);
}

TEST_F(ScreenCopies, RunningOutOfMemoryEndsTheProgramWith203) {
    struct Case {
        const char* what;
        long headroom;  // bytes the limit leaves above the start screen
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"room for exactly one copy", static_cast<long>(kScreenSaveBytes), -1},
        {"one byte short", static_cast<long>(kScreenSaveBytes) - 1, pc::kExitOutOfMemory},
        {"no room", 0, pc::kExitOutOfMemory},
        {"the limit below what is in use", -100, pc::kExitOutOfMemory},
    };
    for (const auto& c : cases) {
        ResetEverything(host);
        ConsoleStart();  // takes the start screen
        auto& dos = pc::machine().dos;
        // The start screen already holds one copy, so headroom is what remains for PushScreen. The
        // limit is set after ConsoleStart, or the row with -100 would end there. The sum is made
        // in long so that a negative headroom subtracts.
        dos.heapLimit = static_cast<std::size_t>(static_cast<long>(kScreenSaveBytes) + c.headroom);
        EXPECT_EQ(ExitCodeOf([] {
                      PushScreen();
                      PopScreen();
                  }),
                  c.exitCode)
            << c.what;
    }
}

TEST_F(ScreenCopies, ConsoleStartWithoutMemoryEndsTheProgramWith203) {
    pc::machine().dos.heapLimit = kScreenSaveBytes - 1;
    EXPECT_EQ(ExitCodeOf([] { ConsoleStart(); }), pc::kExitOutOfMemory);
}

TEST_F(ScreenCopies, ACopyGivenBackLeavesItsMemoryForTheNext) {
    // Room for a single copy: each round can succeed only if the one before gave its memory back.
    // The rounds pop, drop and pop, so both ways of giving it back are followed by another push.
    pc::machine().dos.heapLimit = kScreenSaveBytes;
    EXPECT_EQ(ExitCodeOf([] {
                  for (int i = 0; i < 3; ++i) {
                      PushScreen();
                      if (i % 2 == 0)
                          PopScreen();
                      else
                          DropScreen();
                  }
              }),
              -1);
}

}  // namespace
}  // namespace semator::testing
