#include "interlocking/movements.h"

#include <array>

#include "console/formatting.h"
#include "console/language.h"
#include "console/timing.h"
#include "console/video.h"
#include "display/layout.h"
#include "display/said_messages.h"
#include "interlocking/segments.h"
#include "state/game_state.h"

namespace semator {

namespace {

inline constexpr Byte kRefusalColumn = 1;
inline constexpr Byte kRefusalAttr = 0x4E;
inline constexpr Byte kBlankLineAttr = 0x0F;
inline constexpr Byte kBlankLineWidth = 78;
inline constexpr Word kRefusalHundredths = 200;

// The checks a movement makes, each with its own refusal.
enum class Check : Byte {
    kNone,
    kExitTest,       // the train's exit code fits the movement
    kRoute,          // the route is set
    kPlaceFree,      // the destination track, or the approach a departure leaves by, is empty
    kTrainPresent,   // a train stands at the source place
    kDepartureTime,  // the clock has passed the train's departure time
};

enum class Kind : Byte { kArrival, kDeparture };

inline constexpr Byte kNoExitTest = 0;

struct Movement {
    MovementCode code;
    Kind kind;
    int source;                // holding place the train leaves
    int needFree;              // holding place that must be empty
    LocationCode destination;  // where the train is afterwards
    Byte exitCode;             // the exit code the train must have, or kNoExitTest
    RefusalCode exitRefusal;
    std::array<Check, 5> checks;  // in the order they are made
};

using enum Check;

// clang-format off
constexpr Movement kMovements[] = {
    {kZRP3, Kind::kArrival,   kPlaceZR, kPlaceP3, kOnP3,       kExitRL,     kRefusedWrongWay,
        {kExitTest, kRoute, kTrainPresent, kPlaceFree}},
    {kZRP2, Kind::kArrival,   kPlaceZR, kPlaceP2, kOnP2,       kExitRL,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent}},
    {kZRP1, Kind::kArrival,   kPlaceZR, kPlaceP1, kOnP1,       kExitCC,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent}},
    {kCCP2, Kind::kArrival,   kPlaceCC, kPlaceP2, kOnP2,       kNoExitTest, kNoRefusal,
        {kRoute, kPlaceFree, kTrainPresent}},
    {kRLP2, Kind::kArrival,   kPlaceRL, kPlaceP2, kOnP2,       kNoExitTest, kNoRefusal,
        {kRoute, kPlaceFree, kTrainPresent}},
    {kRLP3, Kind::kArrival,   kPlaceRL, kPlaceP3, kOnP3,       kExitRL,     kRefusedNoExitToZagorz,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent}},
    {kP2ZR, Kind::kDeparture, kPlaceP2, kPlaceZR, kAtSzczawne, kExitZR,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent, kDepartureTime}},
    {kP1CC, Kind::kDeparture, kPlaceP1, kPlaceCC, kAtDuszatyn, kExitCC,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent, kDepartureTime}},
    {kP2CC, Kind::kDeparture, kPlaceP2, kPlaceCC, kAtDuszatyn, kExitCC,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent, kDepartureTime}},
    {kP2RL, Kind::kDeparture, kPlaceP2, kPlaceRL, kAtKomancza, kExitRL,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent, kDepartureTime}},
    {kP3RL, Kind::kDeparture, kPlaceP3, kPlaceRL, kAtKomancza, kExitRL,     kRefusedWrongWay,
        {kExitTest, kRoute, kPlaceFree, kTrainPresent, kDepartureTime}},
};
// clang-format on

// The movements against the direction of traffic, refused in every state.
constexpr MovementCode kReverseMovements[] = {kP3ZR, kP1ZR, kCCP1};

// The refusal of the check, or kNoRefusal when it passes.
RefusalCode Refusal(const Movement& m, Check check) {
    const Byte train = OccupantOf(m.source);
    switch (check) {
        case kNone: return kNoRefusal;
        case kExitTest:
            // Only a train that is there can have the wrong exit; an empty place is left to the
            // later checks.
            if (train != kNoTrain && m.exitCode != kNoExitTest && game.trains[train].exitCode != m.exitCode) {
                return m.exitRefusal;
            }
            return kNoRefusal;
        case kRoute:
            if (!MovementPossible(m.code)) return kRefusedNoRoute;
            return kNoRefusal;
        case kPlaceFree:
            if (OccupantOf(m.needFree) != kNoTrain) return kRefusedTrackOccupied;
            return kNoRefusal;
        case kTrainPresent:
            if (train == kNoTrain) return kRefusedNoTrain;
            return kNoRefusal;
        case kDepartureTime:
            // Strictly after: at the very tick of the departure time it is still too early.
            if (train == kNoTrain) return kRefusedNoTrain;
            if (game.trains[train].departureTime >= game.clock) return kRefusedTooEarly;
            return kNoRefusal;
    }
    return kNoRefusal;
}

const Movement* Find(MovementCode movement) {
    for (const Movement& m : kMovements) {
        if (movement == m.code) return &m;
    }
    return nullptr;
}

void PerformMovement(const Movement& m) {
    const Byte train = OccupantOf(m.source);
    TrainRecord& t = game.trains[train];
    t.location = m.destination;
    if (m.kind == Kind::kArrival) {
        t.arrived = true;
        game.holdingPlaces[m.needFree].occupant = train;
    } else {
        t.departed = true;
    }
    game.holdingPlaces[m.source].occupant = kNoTrain;
}

}  // namespace

std::optional<MovementShape> ShapeOf(MovementCode movement) {
    const Movement* m = Find(movement);
    if (m == nullptr) return std::nullopt;
    return MovementShape{m->kind == Kind::kDeparture, m->source, m->needFree, m->exitCode};
}

TextView RefusalMessage(RefusalCode refusal) {
    switch (refusal) {
        case kRefusedNoRoute: return GameText(TextId::RefusedNoRoute);
        case kRefusedNoTrain: return GameText(TextId::RefusedNoTrain);
        case kRefusedTrackOccupied: return GameText(TextId::RefusedTrackOccupied);
        case kRefusedTooEarly: return GameText(TextId::RefusedTooEarly);
        case kRefusedWrongWay: return GameText(TextId::RefusedWrongWay);
        case kRefusedNoExitToZagorz: return GameText(TextId::RefusedNoExitToZagorz);
        case kRefusedReverseDirection: return GameText(TextId::RefusedReverseDirection);
        default: return {};
    }
}

RefusalCode MovementRefusal(MovementCode movement) {
    for (MovementCode reverse : kReverseMovements) {
        if (movement == reverse) return kRefusedReverseDirection;
    }
    const Movement* m = Find(movement);
    if (m == nullptr) return kNoRefusal;
    for (Check check : m->checks) {
        if (const RefusalCode refusal = Refusal(*m, check); refusal != kNoRefusal) return refusal;
    }
    return kNoRefusal;
}

RefusalCode TryMovement(MovementCode movement) {
    const RefusalCode refusal = MovementRefusal(movement);
    if (refusal != kNoRefusal) return refusal;
    if (const Movement* m = Find(movement)) PerformMovement(*m);
    return kNoRefusal;
}

void MoveTrain(MovementCode movement) {
    if (const RefusalCode refusal = TryMovement(movement); refusal != kNoRefusal) ShowRefusal(refusal);
}

void ShowRefusal(RefusalCode refusal) {
    if (const TextView message = RefusalMessage(refusal); !message.empty()) {
        WriteText(kRefusalColumn, kBottomRow, kRefusalAttr, message);
        NoteSaid(message);
    }
    // The game stands still meanwhile; keys typed now wait in the buffer.
    Pause(kRefusalHundredths);
    WriteText(kRefusalColumn, kBottomRow, kBlankLineAttr, Spaces(kBlankLineWidth));
}

}  // namespace semator
