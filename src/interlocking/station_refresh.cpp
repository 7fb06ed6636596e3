#include "interlocking/station_refresh.h"

#include "console/formatting.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/diagram.h"
#include "display/station_spots.h"
#include "interlocking/admission.h"
#include "interlocking/movements.h"
#include "interlocking/segments.h"
#include "state/game_state.h"

namespace semator {

namespace {

struct StationLine {
    int place;               // the waiting place of the holding line
    int approach;            // the approach line
    LocationCode neighbour;  // the neighbour station on that side
    TextView holdingLabel;
    TextView approachLabel;
};

// The three sides in screen order, on rows holdingRow to holdingRow + 2.
constexpr StationLine kLines[] = {
    {kPlaceZR, kApproachZR, kAtSzczawne, " ZR│ "_cp, " ZR: "_cp},
    {kPlaceCC, kApproachCC, kAtDuszatyn, " CC│ "_cp, " CC: "_cp},
    {kPlaceRL, kApproachRL, kAtKomancza, " RL│ "_cp, " RL: "_cp},
};
static_assert(kLines[0].place == kHoldingLinePlaces[0] && kLines[1].place == kHoldingLinePlaces[1] &&
              kLines[2].place == kHoldingLinePlaces[2]);

constexpr Byte kApproachColumn = 35;

// The flags an occupied place clears. A rule with an exit clears them only while the occupant is
// bound elsewhere: a departure flag of a track stays only for the train that may take it.
struct OccupancyRule {
    int place;
    Byte exitNeeded;  // 0: whatever the occupant's exit
    Byte flags[2];    // 0 marks an unused entry
};

// clang-format off
constexpr OccupancyRule kOccupancyRules[] = {
    {kPlaceP1, 0, {kZRP1, 0}},
    {kPlaceP2, 0, {kCCP2, kRLP2}},
    {kPlaceP2, kExitCC, {kP2CC, 0}},
    {kPlaceP2, kExitZR, {kP2ZR, 0}},
    {kPlaceP2, kExitRL, {kP2RL, 0}},
    {kPlaceP3, 0, {kZRP3, kRLP3}},
    {kPlaceP3, kExitRL, {kP3RL, 0}},
    {kPlaceCC, 0, {kP2CC, kP1CC}},
    {kPlaceZR, 0, {kP2ZR, 0}},
    {kPlaceRL, 0, {kP2RL, kP3RL}},
};
// clang-format on

// Where a train from a neighbour station comes up to, and the side of its admission test.
struct EntrySignal {
    LocationCode neighbour;
    Byte side;
    LocationCode signal;  // the place before the entry signal
};

constexpr EntrySignal kEntrySignals[] = {
    {kAtSzczawne, kExitZR, kBeforeZR},
    {kAtDuszatyn, kExitCC, kBeforeCC},
    {kAtKomancza, kExitRL, kBeforeRL},
};

void BuildTexts() {
    for (const StationLine& side : kLines) game.holdingPlaces[side.place].holdingText.Clear();
    for (const StationLine& side : kLines) game.approachTexts[side.approach] = ApproachText(side.neighbour);
    for (int i = 1; i <= kTrainCount; ++i) {
        const int place = HoldingPlaceOf(game.trains[i].location);
        if (place == kPlaceZR || place == kPlaceCC || place == kPlaceRL) {
            game.holdingPlaces[place].holdingText = HoldingText(game.trains[i]);
        }
    }
}

// Each holding line is 32 characters and each approach line 45, filled with spaces.
void DrawLines() {
    for (int k = 0; k < 3; ++k) {
        const StationLine& side = kLines[k];
        const auto row = static_cast<Byte>(scheme.holdingRow + k);
        Text<32> holding = side.holdingLabel;
        holding += game.holdingPlaces[side.place].holdingText;
        holding += Spaces(27);
        WriteText(kHoldingColumn, row, scheme.holdingAttr, holding);
        Text<45> approach = side.approachLabel;
        approach += game.approachTexts[side.approach];
        approach += Spaces(40);
        WriteText(kApproachColumn, row, scheme.holdingAttr, approach);
    }
}

void DrawTrackTexts() {
    for (const DiagramSpot& track : kTrackTexts) {
        const Byte t = OccupantOf(track.place);
        Text<80> text;
        if (t == kNoTrain) {
            text = Spaces(kTrackTextWidth);
        } else {
            text = " "_cp;
            text += game.trains[t].trainNumber;
            text += " "_cp;
            text += game.trains[t].destination;
            text += "     "_cp;
        }
        WriteText(track.column, DiagramRow(track.line), scheme.holdingAttr, text);
    }
}

void PaintSignalLabels() {
    for (const DiagramSpot& label : kSignalLabels) {
        const Byte attribute = OccupantOf(label.place) != kNoTrain ? scheme.signalWaitAttr : scheme.segmentOffAttr;
        FillAttr(label.column, DiagramRow(label.line), static_cast<Byte>(label.column + kSignalLabelWidth - 1),
                 attribute);
    }
}

void PaintSegments() {
    for (int code = 1; code <= 22; ++code) {
        PaintSegment(static_cast<SegmentCode>(code),
                     game.segments[code] ? scheme.segmentOnAttr : scheme.segmentOffAttr);
    }
}

void ComputeReadyFlags() {
    for (int m = 1; m <= 14; ++m) game.movementReady[m] = MovementPossible(static_cast<MovementCode>(m));
    for (const OccupancyRule& rule : kOccupancyRules) {
        const Byte t = OccupantOf(rule.place);
        if (t == kNoTrain) continue;
        if (rule.exitNeeded != 0 && game.trains[t].exitCode == rule.exitNeeded) continue;
        for (Byte flag : rule.flags) {
            if (flag != 0) game.movementReady[flag] = false;
        }
    }
}

void PaintIndicators() {
    for (int m = 1; m <= 14; ++m) {
        PaintMovementIndicator(static_cast<MovementCode>(m),
                               game.movementReady[m] ? scheme.movementOnAttr : scheme.movementOffAttr);
    }
}

// Trains due within the next two ticks come up to their entry signal when the station has room;
// every train standing in a holding place is then recorded there.
void AdmitAndRecordOccupants() {
    for (int i = 1; i <= kTrainCount; ++i) {
        TrainRecord& t = game.trains[i];
        const auto train = static_cast<Byte>(i);
        if (!t.arrived && t.arrivalTime < game.clock + 3) {
            for (const EntrySignal& a : kEntrySignals) {
                if (t.location == a.neighbour) {
                    if (MayEnterApproach(a.side, train)) t.location = a.signal;
                    break;
                }
            }
        }
        const int place = HoldingPlaceOf(t.location);
        if (place != 0) game.holdingPlaces[place].occupant = train;
    }
}

}  // namespace

void RefreshStation() {
    BuildTexts();
    DrawLines();
    DrawTrackTexts();
    PaintSignalLabels();
    PaintSegments();
    ComputeReadyFlags();
    PaintIndicators();
    AdmitAndRecordOccupants();
}

void UpdateStation() {
    ComputeReadyFlags();
    AdmitAndRecordOccupants();
}

}  // namespace semator
