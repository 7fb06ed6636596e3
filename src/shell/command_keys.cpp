#include "shell/command_keys.h"

#include "coach/hint.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/video.h"
#include "display/delay_report.h"
#include "display/layout.h"
#include "display/quick_reference.h"
#include "display/said_messages.h"
#include "interlocking/operation_codes.h"
#include "interlocking/station_refresh.h"
#include "shell/ending.h"
#include "shell/invariants.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr Byte kPauseAttr = 0x0B;

// A full-screen page over the saved screen, until any key.
void ShowPage(void (*draw)()) {
    PushScreen();
    ClearScreen();
    draw();
    WaitAnyKey();
    PopScreen();
}

// The game stands still with a word on the bottom line; any key gives the line back as it was.
void PauseGame() {
    PushScreen();
    WriteText(1, kBottomRow, kPauseAttr, GameText(TextId::Paused));
    WaitAnyKey();
    PopScreen();
}

}  // namespace

void ServeKey(Byte key) {
#ifdef SEMATOR_INVARIANTS
    const InvariantBaseline before = TakeBaseline();
#endif
    switch (key) {
        case ' ': EnterOperationCode(); break;
        case '+':
        case '=':
            if (game.speedLevel > kFastestSpeed) --game.speedLevel;
            break;
        case '-':
        case '_':
            if (game.speedLevel < kSlowestSpeed) ++game.speedLevel;
            break;
        case '/':
        case '?': ShowPage(ShowQuickReference); break;
        case 'A':
        case 'D': ShowPage(ShowDelayReport); break;
        case 'P': PauseGame(); break;
        case 'Q': ConfirmQuit(); break;
        // The coach's keys, with /COACH only.
        case 'H':
            if (FindSwitch("/COACH"_cp) != 0) ShowHint();
            break;
        case 'M':
            if (FindSwitch("/COACH"_cp) != 0) ShowPage(ShowSaidMessages);
            break;
        default: break;
    }
    RefreshStation();
#ifdef SEMATOR_INVARIANTS
    CheckInvariants(before, Checkpoint::kAfterKey);
#endif
}

}  // namespace semator
