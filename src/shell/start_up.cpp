/*
 * Brings the program up in phases that pass nothing to each other as arguments: what one phase
 * sets, the next finds in shared state such as the game, the shift tally and the emulated machine.
 * GameMain runs them in order, and each relies on the ones before it.
 */
#include "shell/start_up.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/video.h"
#include "display/boards.h"
#include "display/colour_scheme.h"
#include "display/help_text.h"
#include "display/static_screen.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "pc/machine.h"
#include "polish/code_page.h"
#include "shell/command_keys.h"
#include "shell/ending.h"
#include "shell/main_loop.h"
#include "shell/shift_tally.h"
#include "simulation/late_running.h"
#include "simulation/random.h"
#include "simulation/timetable.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"

namespace semator {

void StartLowerLayers() {
    // The language of the texts first: everything below may show one.
    ChooseLanguage();
    InsertOn();
    ChooseCodePage();
    CheckVideoMode();
    DrawingStart();
}

void TakeScreen() {
    ConsoleStart();
    shiftTally.begun = true;
    pc::machine().dos.SetBreakVector([] { ShowSummary(); });
}

void DrawStation() {
    SelectColourScheme();
    BuildTimetable();
    ChooseLateRunningLevel();
    DrawStaticScreen();
    // Tests for the switch, not its level: a value that names no level still gets the note, with
    // level 1.
    if (FindSwitchValue("/LEVEL=")) DrawLevelNote(randomState.lateRunningLevel);
}

void OpenStation() {
    RefreshStation();
    ProgressTrains(ServeKey);
    SetStartUpRoutes();
    RefreshStation();
}

void GameMain() {
    StartLowerLayers();
    // Answered before TakeScreen, while the shift is not yet marked as begun.
    if (FindSwitch("/?"_cp) != 0) ShowHelp();
    TakeScreen();
    DrawStation();
    OpenStation();
    MainLoop();
}

}  // namespace semator
