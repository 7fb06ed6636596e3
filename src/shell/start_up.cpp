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
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "simulation/train_progress.h"

namespace semator {

void SetStartUpRoutes() {
    for (SegmentCode code : {kSegTrackP1, kSegTrackP2, kSegTrackP3, kSegZR_R3, kSegL4_CC, kSegL1_RL, kSegR1_P1, kSegP2_L2}) {
        ToggleSegment(code);
    }
}

void GameMain() {
    // The language of the texts first: everything below may show one.
    ChooseLanguage();
    // The lower layers, in their order.
    InsertOn();
    ChooseCodePage();
    CheckVideoMode();
    DrawingStart();

    if (FindSwitch("/?"_cp) != 0) ShowHelp();

    ConsoleStart();
    shiftTally.begun = true;
    pc::machine().dos.SetBreakVector([] { ShowSummary(); });
    SelectColourScheme();
    BuildTimetable();
    DrawStaticScreen();
    RefreshStation();
    ProgressTrains(ServeKey);
    SetStartUpRoutes();
    RefreshStation();
    MainLoop();
}

}  // namespace semator
