#include "shell/reset.h"

#include "console/timing.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "pc/machine.h"
#include "polish/code_page.h"
#include "simulation/game_state.h"
#include "simulation/random.h"
#include "simulation/train_progress.h"

namespace semator {

void ResetEverything(Host& host) {
    pc::PowerOn(host);
    console = ConsoleState{};
    timeOfDay = TimeOfDay{};
    polish = PolishState{};
    game = GameState{};
    scheme = ColourScheme{};
    randomState = RandomState{};
    trainWaitedFor = 0;
}

}  // namespace semator
