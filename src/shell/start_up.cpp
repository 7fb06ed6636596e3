#include "shell/start_up.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "display/boards.h"
#include "display/colour_scheme.h"
#include "display/help_text.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "pc/machine.h"
#include "polish/code_page.h"
#include "shell/command_keys.h"
#include "shell/ending.h"
#include "shell/invariants.h"
#include "simulation/game_clock.h"
#include "simulation/game_state.h"
#include "simulation/train_progress.h"

namespace semator {

void MainLoopPass() {
#ifdef SEMATOR_INVARIANTS
    const InvariantBaseline before = TakeBaseline();
#endif
    DrawSpeedGauge();
    WaitTick(static_cast<Word>(game.speedLevel * 10));
    AdvanceClock();
    ShowTimeOfDay();
    ProgressTrains();
    if (KeyPressed()) ServeKey(ReadCommandKey());
#ifdef SEMATOR_INVARIANTS
    CheckInvariants(before, Checkpoint::kAfterPass);
#endif
}

void GameMain() {
    // The lower layers, in their order.
    InsertOn();
    ChooseCodePage();
    CheckVideoMode();
    DrawingStart();

    if (FindSwitch("/?"_cp) != 0) ShowHelp();

    ConsoleStart();
    pc::machine().dos.SetBreakVector([] { ShowSummary(); });
    SelectColourScheme();
    BuildTimetable();
    DrawStaticScreen();
    RefreshStation();
    ProgressTrains();
    SetStartUpRoutes();
    RefreshStation();
    for (;;) MainLoopPass();
}

}  // namespace semator
