/*
 * Gives a run its clean start by powering the machine on and overwriting each global state with a
 * fresh value, so that nothing of an earlier game in the same process carries over.
 */
#include "shell/reset.h"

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

namespace semator {

void ResetEverything(Host& host) {
    pc::PowerOn(host);
    console = ConsoleState{};
    languageState = LanguageState{};
    timeOfDay = TimeOfDay{};
    polish = PolishState{};
    game = GameState{};
    scheme = ColourScheme{};
    // This wipes the shift seed too, so a seed must be set after the reset.
    randomState = RandomState{};
    trainWaitedFor = Byte{};
    quitAsked = bool{};
    saidMessages = SaidMessages{};
    shiftTally = ShiftTally{};
}

}  // namespace semator
