// The reset of a fresh run: every state of the game, once touched everywhere, compares equal to
// its initial values afterwards, and the emulated PC is as a first power-on left it.
#include "shell/reset.h"

#include <memory>

#include "console/language.h"
#include "console/timing.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/said_messages.h"
#include "pc/machine.h"
#include "polish/code_page.h"
#include "shell/ending.h"
#include "shell/shift_tally.h"
#include "simulation/random.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// Gives every field of every state a value other than its initial one.
void TouchEveryState() {
    console.videoBase = {pc::kMonoSegment, 0x10};
    console.normalShape = 0x0B0C;
    console.blockShape = 0x010C;
    console.savedPage = 3;
    console.savedCursorColumn = 40;
    console.savedCursorRow = 12;
    console.startScreen = std::make_unique<Byte[]>(kScreenSaveBytes);
    console.screenCopy = std::make_unique<Byte[]>(kScreenSaveBytes);
    console.pushes = 7;

    languageState.language = Language::English;

    timeOfDay = TimeOfDay{11, 59, 30, 99};

    polish.codePage = static_cast<Byte>(CodePage::Cyfromat);
    polish.countryInfo.fill(0x5A);
    polish.countryInfoRead = true;

    game.clock = 1000;
    game.shiftEnd = 1200;
    game.speedLevel = 1;
    for (bool& s : game.segments) s = true;
    for (bool& m : game.movementReady) m = true;
    for (HoldingPlace& place : game.holdingPlaces) place = {"E 371│ Cisna"_cp, 2};
    for (Text<40>& text : game.approachTexts) text = "E 371  05:45 Zagórz─Cisna"_cp;
    for (TrainRecord& t : game.trains) {
        t = {true, true, 700, 3, 720, 4, kExitCC, kOnP2, "E 371"_cp, "Zagórz"_cp, "Cisna"_cp};
    }

    scheme.diagramAttr = 0x11;
    scheme.diagramAltAttr = 0x12;
    scheme.holdingAttr = 0x13;
    scheme.segmentOffAttr = 0x14;
    scheme.timeOfDayAttr = 0x15;
    scheme.segmentOnAttr = 0x16;
    scheme.signalWaitAttr = 0x17;
    scheme.arrivalAttr = 0x18;
    scheme.arrivalPlaceAttr = 0x19;
    scheme.departureAttr = 0x1A;
    scheme.departurePlaceAttr = 0x1B;
    scheme.arrivalLateAttr = 0x1C;
    scheme.departureLateAttr = 0x1D;
    scheme.arrivalsHeadAttr = 0x1E;
    scheme.departuresHeadAttr = 0x1F;
    scheme.movementOnAttr = 0x20;
    scheme.movementOffAttr = 0x21;
    scheme.holdingRow = 9;
    scheme.diagramTop = 13;
    scheme.timeOfDayColumn = 71;
    scheme.timeOfDayRow = 2;

    randomState.seed = 12345;
    randomState.shiftSeed = 678;

    shiftTally.begun = true;
    shiftTally.speedsUsed = 0x0422;

    trainWaitedFor = 7;
    quitAsked = true;

    saidMessages.kept[3] = {700, "E 371 waits"_cp};
    saidMessages.count = 23;
}

// Changes the emulated PC everywhere a program can: video memory and adapter, BIOS data, DOS.
void TouchTheMachine(ScriptedHost& host) {
    pc::Machine& m = pc::machine();
    m.video.Store(0xB8000, 'X');
    m.video.mode = 7;
    m.video.palette[1] = 0x3F;
    m.video.blink = false;
    m.bios.SetVideoMode(7);
    m.bios.SetKeyboardStatus(0x80);
    host.Type("ab");
    m.dos.KeysWaiting();  // the keys now wait in the type-ahead buffer
    m.dos.SetBreakVector([] {});
    m.dos.heapLimit = 1;
}

TEST(Reset, EveryStateComparesEqualToItsInitialValuesAndTheMachineIsNew) {
    ScriptedHost host;
    ResetEverything(host);
    const pc::Machine poweredOn = pc::machine();

    TouchEveryState();
    TouchTheMachine(host);
    // Each state was touched, so that each comparison below proves something.
    EXPECT_NE(console, ConsoleState{});
    EXPECT_NE(languageState, LanguageState{});
    EXPECT_NE(timeOfDay, TimeOfDay{});
    EXPECT_NE(polish, PolishState{});
    EXPECT_NE(game, GameState{});
    EXPECT_NE(scheme, ColourScheme{});
    EXPECT_NE(randomState, RandomState{});
    EXPECT_NE(shiftTally, ShiftTally{});
    EXPECT_NE(trainWaitedFor, Byte{});
    EXPECT_NE(quitAsked, bool{});
    EXPECT_NE(saidMessages, SaidMessages{});
    EXPECT_NE(pc::machine(), poweredOn);

    ResetEverything(host);
    EXPECT_EQ(console, ConsoleState{});
    EXPECT_EQ(languageState, LanguageState{});
    EXPECT_EQ(timeOfDay, TimeOfDay{});
    EXPECT_EQ(polish, PolishState{});
    EXPECT_EQ(game, GameState{});
    EXPECT_EQ(scheme, ColourScheme{});
    EXPECT_EQ(randomState, RandomState{});
    EXPECT_EQ(shiftTally, ShiftTally{});
    EXPECT_EQ(trainWaitedFor, Byte{});
    EXPECT_EQ(quitAsked, bool{});
    EXPECT_EQ(saidMessages, SaidMessages{});
    EXPECT_EQ(pc::machine(), poweredOn);
}

}  // namespace
}  // namespace semator::testing
