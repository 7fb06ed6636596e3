#include "simulation/train_progress.h"

#include "console/language.h"
#include "display/boards.h"
#include "interlocking/auto_movement.h"
#include "simulation/announcement.h"
#include "simulation/game_clock.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr Byte kAnnouncementAttr = 0x0C;
constexpr Word kDepartureWaitAnnounced = 8;  // ticks late: four minutes
constexpr Word kArrivalWaitAnnounced = 4;    // ticks late: two minutes
constexpr Word kAutoDepartureLateness = 2;

bool OnStationTrack(Byte location) { return location == kOnP1 || location == kOnP2 || location == kOnP3; }
bool BeforeEntrySignal(Byte location) {
    return location == kBeforeZR || location == kBeforeRL || location == kBeforeCC;
}

// Where a train waiting to arrive is, in the words of the announcement; empty on a track.
TextView PlaceWords(Byte location) {
    switch (location) {
        case kBeforeZR: return GameText(TextId::PlaceBeforeZR);
        case kBeforeRL: return GameText(TextId::PlaceBeforeRL);
        case kBeforeCC: return GameText(TextId::PlaceBeforeCC);
        case kAtSzczawne: return GameText(TextId::PlaceAtSzczawne);
        case kAtKomancza: return GameText(TextId::PlaceAtKomancza);
        case kAtDuszatyn: return GameText(TextId::PlaceAtDuszatyn);
        default: return {};
    }
}

void ProgressDeparture(Byte i, KeyService serve) {
    TrainRecord& t = game.trains[i];
    if (t.departed || game.clock <= t.departureTime) return;
    t.departureLateness = static_cast<Word>(game.clock - t.departureTime);
    const Word lateness = t.departureLateness;
    // A train that came in later than it should leave costs the game a little extra time.
    if (OnStationTrack(t.location) && t.arrivalLateness > lateness) WaitTick(game.speedLevel, serve);
    // The wait served keys: read the train's place afresh.
    if (OnStationTrack(t.location) && lateness >= kAutoDepartureLateness) AutoMoveTrain(i);
    if (lateness == kDepartureWaitAnnounced && OnStationTrack(t.location)) {
        ShowAnnouncement(kAnnouncementAttr, t.trainNumber + GameText(TextId::AwaitsDeparture));
    }
}

void ProgressArrival(Byte i) {
    TrainRecord& t = game.trains[i];
    if (t.arrived || game.clock <= t.arrivalTime) return;
    t.arrivalLateness = static_cast<Word>(game.clock - t.arrivalTime);
    if (t.arrivalLateness >= 1 && BeforeEntrySignal(t.location)) AutoMoveTrain(i);
    if (t.arrivalLateness == kArrivalWaitAnnounced) {
        ShowAnnouncement(kAnnouncementAttr, t.trainNumber + GameText(TextId::Waits), PlaceWords(t.location));
    }
}

}  // namespace

void ProgressTrains(KeyService serve) {
    for (Byte i = 1; i <= kTrainCount; ++i) {
        ProgressDeparture(i, serve);
        ProgressArrival(i);
    }
    DrawBoards();
}

}  // namespace semator
