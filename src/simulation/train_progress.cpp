#include "simulation/train_progress.h"

#include "console/language.h"
#include "display/boards.h"
#include "interlocking/auto_movement.h"
#include "simulation/announcement.h"
#include "simulation/game_clock.h"
#include "state/game_state.h"

namespace semator {

Byte trainWaitedFor = 0;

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

// False when the walker stopped the walk at this train's wait.
bool DepartureStep(Byte i, TrainWalker& walker, bool waited) {
    TrainRecord& t = game.trains[i];
    if (!waited) {
        if (t.departed || game.clock <= t.departureTime) return true;
        t.departureLateness = static_cast<Word>(game.clock - t.departureTime);
        // A train that came in later than it should leave costs the game a little extra time.
        if (OnStationTrack(t.location) && t.arrivalLateness > t.departureLateness && !walker.WaitForLateArrival(i)) {
            return false;
        }
    }
    // The wait served keys: read the train's place afresh. Its lateness stays as set above, since
    // the clock stood still (and a train sent out meanwhile keeps it too).
    const Word lateness = t.departureLateness;
    if (OnStationTrack(t.location) && lateness >= kAutoDepartureLateness) walker.AutoMove(i);
    if (lateness == kDepartureWaitAnnounced && OnStationTrack(t.location)) walker.AnnounceWaiting(i, true);
    return true;
}

void ArrivalStep(Byte i, TrainWalker& walker) {
    TrainRecord& t = game.trains[i];
    if (t.arrived || game.clock <= t.arrivalTime) return;
    t.arrivalLateness = static_cast<Word>(game.clock - t.arrivalTime);
    if (t.arrivalLateness >= 1 && BeforeEntrySignal(t.location)) walker.AutoMove(i);
    if (t.arrivalLateness == kArrivalWaitAnnounced) walker.AnnounceWaiting(i, false);
}

class GameWalker : public TrainWalker {
public:
    explicit GameWalker(KeyService serve) : serve_(serve) {}

    bool WaitForLateArrival(Byte train) override {
        trainWaitedFor = train;
        WaitTick(game.speedLevel, serve_);
        trainWaitedFor = 0;
        return true;
    }
    void AutoMove(Byte train) override { AutoMoveTrain(train); }
    void AnnounceWaiting(Byte train, bool forDeparture) override {
        const TrainRecord& t = game.trains[train];
        if (forDeparture) {
            ShowAnnouncement(kAnnouncementAttr, t.trainNumber + GameText(TextId::AwaitsDeparture));
        } else {
            ShowAnnouncement(kAnnouncementAttr, t.trainNumber + GameText(TextId::Waits), PlaceWords(t.location));
        }
    }

private:
    KeyService serve_;
};

}  // namespace

std::optional<WalkPoint> WalkTrains(TrainWalker& walker, WalkPoint from) {
    for (Byte i = from.train; i >= 1 && i <= kTrainCount; ++i) {
        const bool waited = i == from.train && from.waited;
        if (!DepartureStep(i, walker, waited)) return WalkPoint{i, true};
        ArrivalStep(i, walker);
    }
    return std::nullopt;
}

void ProgressTrains(KeyService serve) {
    GameWalker walker(serve);
    WalkTrains(walker);
    DrawBoards();
}

}  // namespace semator
