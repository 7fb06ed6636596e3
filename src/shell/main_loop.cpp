#include "shell/main_loop.h"

#include "console/keyboard.h"
#include "shell/command_keys.h"
#include "shell/ending.h"
#include "shell/invariants.h"
#include "shell/shift_tally.h"
#include "simulation/game_clock.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"

namespace semator {

// A tick, in this order:
//   1. the speed gauge, at the speed the tick is waited at;
//   2. the wait of the tick, speed x 10 hundredths; each key typed meanwhile is served by the
//      command keys (ServeKey), then the station is refreshed;
//   3. the clock moves on a tick; past 12:05 the shift is over and ends here, waiting for Q;
//      else the game time in the headings, a fresh seed and the late-running announcements;
//   4. the time of day;
//   5. the trains progress: their lateness, the movements they make by themselves, their
//      announcements and the boards; a train that came in later than it should leave makes
//      the game wait once more, serving keys as in 2;
//   6. one more key, if one waits.
// The pass is re-entrant in one way only: ServeKey runs inside the waits of 2 and 5, and a key
// may move trains, open a page or the quit question, or end the program there (the summary
// never returns). So whatever follows a wait reads the game afresh. ServeKey never starts a
// pass of its own.
void MainLoopPass() {
#ifdef SEMATOR_INVARIANTS
    const InvariantBaseline before = TakeBaseline();
#endif
    DrawSpeedGauge();
    NoteSpeed(game.speedLevel);
    WaitTick(static_cast<Word>(game.speedLevel * 10), ServeKey);
    if (AdvanceClock() == ClockAdvance::kShiftOver) EndShift();
    ShowTimeOfDay();
    ProgressTrains(ServeKey);
    if (KeyPressed()) ServeKey(ReadCommandKey());
#ifdef SEMATOR_INVARIANTS
    CheckInvariants(before, Checkpoint::kAfterPass);
#endif
}

void MainLoop() {
    for (;;) MainLoopPass();
}

}  // namespace semator
