/*
 * Resets the game, lets the signalman act from the host's idle callback, and runs it to a chosen
 * tick or to its exit.
 */
#include "mid_shift.h"

#include "console/video.h"
#include "shell/reset.h"
#include "support/play.h"

namespace semator::bench {

bool PlayUntil(ScriptedHost& host, testing::Signalman& signalman, Tick clock) {
    ResetEverything(host);
    signalman.WorkOn(host);
    // Taken after WorkOn, so the wrapper below still hands each earlier wait to the signalman.
    auto act = host.whenIdle;
    host.whenIdle = [act, clock](ScriptedHost& h) {
        // Stop only between commands, so the state left behind is one the main loop sees.
        if (game.clock >= clock && h.KeysLeft() == 0 && !console.screenCopy) throw testing::StopGame{};
        act(h);
    };
    const testing::PlayOutcome outcome = testing::Play();
    // Left in place, the wrapper would throw StopGame at the next such idle wait, outside Play.
    host.whenIdle = nullptr;
    return !outcome.exited && game.clock >= clock;
}

int PlayWholeShift(ScriptedHost& host, testing::Signalman& signalman) {
    ResetEverything(host);
    signalman.WorkOn(host);
    const testing::PlayOutcome outcome = testing::Play();
    // A play that stops without exiting gives -1, so it can't pass for exit code 0.
    return outcome.exited ? outcome.exitCode : -1;
}

}  // namespace semator::bench
