#include "coach/hint.h"

#include <vector>

#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/video.h"
#include "display/layout.h"
#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr Byte kHintAttr = 0x0B;
constexpr std::size_t kRowWidth = 80;

std::optional<MovementCode> MovementOfCode(const std::string& code) {
    for (Byte m = 1; m <= 14; ++m) {
        if (MovementCodeText(static_cast<MovementCode>(m)).Bytes() == code) return static_cast<MovementCode>(m);
    }
    return std::nullopt;
}

std::optional<SegmentCode> SegmentOfCode(const std::string& code) {
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const TextView text = SegmentCodeText(static_cast<SegmentCode>(s));
        if (!text.empty() && text.Bytes() == code) return static_cast<SegmentCode>(s);
    }
    return std::nullopt;
}

String CodeText(const std::string& code) { return TextView::Of(code); }

// The movement that took a train from one location to the other, if one did.
std::optional<MovementCode> MovementBetween(Byte train, LocationCode from, LocationCode to) {
    const int source = HoldingPlaceOf(from);
    if (source == 0 || from == to) return std::nullopt;
    for (Byte code = 1; code <= 14; ++code) {
        const auto m = static_cast<MovementCode>(code);
        const std::optional<MovementShape> shape = ShapeOf(m);
        if (!shape || shape->source != source) continue;
        if (shape->departure ? shape->exitCode == game.trains[train].exitCode : shape->needFree == HoldingPlaceOf(to))
            return m;
    }
    return std::nullopt;
}

// Whether the movement is what the toggle of the segment serves: its route needs the segment
// set, or, when the toggle clears it, a leg the segment kept from being set.
bool Serves(MovementCode movement, SegmentCode segment, bool setting, const OneBased<bool, 1, 22>& segmentsBefore) {
    if (setting) return RouteNeeds(movement, segment);
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const auto other = static_cast<SegmentCode>(s);
        if (!RouteNeeds(movement, other)) continue;
        const auto segments = game.segments;
        game.segments = segmentsBefore;
        const bool blocked = BlockingSegment(other) == segment;
        game.segments = segments;
        if (blocked) return true;
    }
    return false;
}

// Plays the plan in thought from the start and finds the movement the next code makes, or the
// first one that the segment it toggles serves, and its train.
void FindWhatItIsFor(const ShiftFacts& facts, const ParStart& start, const std::vector<PlannedCode>& plan,
                     std::size_t nextIndex, Hint& hint) {
    const GameState before = game;
    game = start.state;
    const std::string& code = plan[nextIndex].code;
    const std::optional<SegmentCode> segment = SegmentOfCode(code);
    std::optional<bool> setting;
    OneBased<bool, 1, 22> segmentsBefore{};
    bool done = false;
    auto noteMovements = [&](const GameState& was) {
        for (int i = 1; i <= kTrainCount && !done; ++i) {
            const auto train = static_cast<Byte>(i);
            const std::optional<MovementCode> m =
                MovementBetween(train, was.trains[i].location, game.trains[i].location);
            if (!m) continue;
            if (!segment || Serves(*m, *segment, *setting, segmentsBefore)) {
                hint.movement = m;
                hint.train = train;
                done = true;
            }
        }
    };
    std::size_t next = 0;
    Moment at = start.at;
    while (!done) {
        while (next < plan.size() && plan[next].at.Order() < at.Order()) ++next;
        for (; next < plan.size() && plan[next].at == at && !done; ++next) {
            if (next == nextIndex && segment) {
                segmentsBefore = game.segments;
                setting = !game.segments[*segment];
            }
            const GameState was = game;
            ServeInThought(CodeText(plan[next].code));
            if (next >= nextIndex) noteMovements(was);
        }
        if (done || (at.lateTrain == 0 && at.clock >= facts.lastTick)) break;
        RefreshInThought();
        const GameState was = game;
        at = *NextMoment(at, facts.lastTick);
        if (next > nextIndex) noteMovements(was);
    }
    game = before;
}

// Whether the plan's next code, typed at the first moment at or after the tick and followed by
// the rest of the plan (its codes due earlier typed there too), is taken and reaches the plan's
// total: then the tick is a time to name in place of the code's own moment.
bool WorksFrom(const ShiftFacts& facts, const ParStart& start, const Par& par, std::size_t nextIndex, Tick tick) {
    if (tick > facts.lastTick) return false;
    const GameState before = game;
    game = start.state;
    Moment at = start.at;
    while (at.clock < tick) {
        RefreshInThought();
        at = *NextMoment(at, facts.lastTick);
    }
    const GameState was = game;
    ServeInThought(CodeText(par.plan[nextIndex].code));
    bool taken = !(game.segments == was.segments);
    for (int i = 1; i <= kTrainCount; ++i) taken = taken || game.trains[i].location != was.trains[i].location;
    game = before;
    if (!taken) return false;
    std::vector<PlannedCode> moved = par.plan;
    for (std::size_t n = nextIndex; n < moved.size() && moved[n].at.Order() < at.Order(); ++n) moved[n].at = at;
    return PlayPlanInThought(facts, start, moved).minutes == par.minutes;
}

// The time a hint names: hours and minutes, and the half minute when it is one.
String ClockText(Tick t) {
    String text = TwoDigits(ClockHours(t)) + ":"_cp + TwoDigits(ClockMinutes(t));
    if (t % 2 != 0) text += ":30"_cp;
    return text;
}

TextView TrackText(int place) {
    switch (place) {
        case kPlaceP1: return "P1"_cp;
        case kPlaceP2: return "P2"_cp;
        default: return "P3"_cp;
    }
}

}  // namespace

TextView TrainNumberOf(Byte train) {
    TextView number = game.trains[train].trainNumber.View();
    while (!number.empty() && number[0] == ' ') number = TextView(number.data + 1, number.size - 1);
    return number;
}

Hint BestHint() { return HintFrom(FactsToCome()); }

Hint HintFrom(const ShiftFacts& facts) {
    const ParStart start = ThisMoment(facts);
    const Par par = FindParFrom(facts, start);
    Hint hint;
    hint.leastMinutes = par.minutes;
    // An empty entry only brings a refresh, as asking for the hint does.
    for (std::size_t n = 0; n < par.plan.size(); ++n) {
        if (par.plan[n].code.empty()) continue;
        hint.next = par.plan[n];
        hint.now = par.plan[n].at == start.at;
        // The screen shows whole minutes only: a half minute is named as the minute after it
        // where that is as good, else as itself.
        const Tick at = par.plan[n].at.clock;
        const auto minuteAfter = static_cast<Tick>(at + 1);
        hint.until = at % 2 != 0 && WorksFrom(facts, start, par, n, minuteAfter) ? minuteAfter : at;
        FindWhatItIsFor(facts, start, par.plan, n, hint);
        break;
    }
    return hint;
}

String HintText(const Hint& hint) {
    String text;
    if (!hint.next) {
        text = GameText(TextId::HintNothing);
    } else {
        if (hint.now) {
            text = GameText(TextId::HintNow);
        } else {
            text = GameText(TextId::HintWaitUntil) + ClockText(hint.until) + GameText(TextId::HintThen);
        }
        text += CodeText(hint.next->code);
        const bool isMovement = MovementOfCode(hint.next->code).has_value();
        // A toggle names the movement it is for; a movement, the train it takes and where.
        if (hint.movement && !isMovement) {
            text += ", "_cp + GameText(TextId::HintRouteFor) + MovementCodeText(*hint.movement);
        } else if (hint.movement) {
            text += ", "_cp;
            if (hint.train != kNoTrain) {
                const std::optional<MovementShape> shape = ShapeOf(*hint.movement);
                text += TrainNumberOf(hint.train);
                if (shape && shape->departure) {
                    text += GameText(TextId::HintLeaves);
                } else if (shape) {
                    text += GameText(TextId::HintOnto) + TrackText(shape->needFree);
                }
            }
        }
        text += "."_cp;
    }
    text += GameText(TextId::HintLeast) + NumberText(static_cast<Word>(hint.leastMinutes)) +
            GameText(hint.leastMinutes == 1 ? TextId::HintMinute : TextId::HintMinutes);
    return Text<kRowWidth>(text);
}

void ShowHint() {
    const String text = HintText(BestHint());
    PushScreen();
    WriteText(1, kBottomRow, kHintAttr, text + Spaces(static_cast<Byte>(kRowWidth - text.size())));
    WaitAnyKey();
    PopScreen();
}

}  // namespace semator
