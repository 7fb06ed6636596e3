#pragma once
// The per-tick progress of every train: lateness, automatic movements, waiting announcements,
// and the boards.

#include <optional>

#include "base/types.h"
#include "simulation/game_clock.h"

namespace semator {

// What the walk over the trains needs from around it. The game waits serving keys, moves with
// refusals shown and announces; a search that plays a shift in thought chooses its moves at the
// waits and moves in silence.
class TrainWalker {
public:
    virtual ~TrainWalker() = default;
    // The short extra wait for a train on a track that came in later than it should now leave;
    // false stops the walk there, to go on from that point later.
    virtual bool WaitForLateArrival(Byte train) = 0;
    // The late train takes the ready movement of its place, if there is one.
    virtual void AutoMove(Byte train) = 0;
    // The train has waited long enough to be announced, for its departure or its arrival.
    virtual void AnnounceWaiting(Byte train, bool forDeparture) = 0;
};

// Where a walk stands: the train next, and whether its departure step has had its wait.
struct WalkPoint {
    Byte train = 1;
    bool waited = false;
};

// Renews the lateness of the trains from the point on, in index order, and lets late trains take
// their prepared way; gives the point where the walker stopped it, or none after train 22.
std::optional<WalkPoint> WalkTrains(TrainWalker& walker, WalkPoint from = {});

// The tick's progress in the game: the walk with the game's waits, moves and announcements, then
// the boards. A train that came in later than it should leave makes the game wait once more,
// serving keys as the wait of the tick does.
void ProgressTrains(KeyService serve);

// While the game's walk waits for a late arrival, that train; 0 at any other time. It tells a
// player at the keys which moment of the tick it is.
extern Byte trainWaitedFor;

}  // namespace semator
