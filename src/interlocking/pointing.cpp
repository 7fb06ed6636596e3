#include "interlocking/pointing.h"

#include <utility>

#include "console/language.h"
#include "display/station_elements.h"
#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "state/game_state.h"

namespace semator {

namespace {

constexpr Byte kNameAttr = 0x0B;
constexpr Byte kRefusalAttr = 0x4E;
// More toggles than any route needs: its missing segments and the legs in their way.
constexpr int kMostToggles = 24;

constexpr TextView kPlaceCodes[] = {"P1"_cp, "P2"_cp, "P3"_cp, "ZR"_cp, "CC"_cp, "RL"_cp};

// The code a press on the element types.
TextView CodeOf(const StationElement& element) {
    switch (element.kind) {
        case ElementKind::kMovement: return MovementCodeText(static_cast<MovementCode>(element.code));
        case ElementKind::kSegment: {
            // A leg kept from changing by the other leg of its switch: the switch is thrown, so
            // that the leg pressed comes in.
            const auto segment = static_cast<SegmentCode>(element.code);
            if (const std::optional<SegmentCode> blocking = BlockingSegment(segment)) {
                if (const std::optional<SegmentCode> sw = SwitchOfLegs(segment, *blocking)) return SegmentCodeText(*sw);
            }
            return SegmentCodeText(segment);
        }
        case ElementKind::kSwitch: return SegmentCodeText(static_cast<SegmentCode>(element.code));
        case ElementKind::kPlace: return PlaceCodeText(element.code);
    }
    return {};
}

TextId KindText(const StationElement& element) {
    switch (element.kind) {
        case ElementKind::kMovement: return TextId::PointedMovement;
        case ElementKind::kSegment:
            return SwitchOfLeg(static_cast<SegmentCode>(element.code)) ? TextId::PointedLeg : TextId::PointedSegment;
        case ElementKind::kSwitch: return TextId::PointedSwitch;
        case ElementKind::kPlace: return element.code <= kPlaceP3 ? TextId::PointedTrack : TextId::PointedSignal;
    }
    return TextId::PointedSegment;
}

// " ZRP3: train movement"; a leg names its switch after its own code: " R3R2 R3: leg of ...".
Text<80> NameOf(const StationElement& element) {
    Text<80> name = " "_cp;
    if (element.kind == ElementKind::kSegment) {
        const auto segment = static_cast<SegmentCode>(element.code);
        name += SegmentCodeText(segment);
        if (const std::optional<SegmentCode> sw = SwitchOfLeg(segment)) {
            name += " "_cp;
            name += SegmentCodeText(*sw);
        }
    } else {
        name += CodeOf(element);
    }
    name += GameText(KindText(element));
    return name;
}

PointingAnswer Shown(TextView text, Byte attribute) {
    PointingAnswer answer;
    answer.shown = text;
    answer.shownAttr = attribute;
    return answer;
}

PointingAnswer Typed(TextView code) {
    PointingAnswer answer;
    answer.codes.emplace_back(code);
    return answer;
}

// The route from the entrance to the exit: its codes, or the game's refusal shown.
PointingAnswer FromTo(int entrance, int exit) {
    Text<4> code = PlaceCodeText(entrance);
    code += PlaceCodeText(exit);
    const std::optional<MovementCode> movement = MovementOfCode(code);
    if (!movement) return Shown(GameText(TextId::NoSuchCode), kRefusalAttr);
    RouteCodes route = CodesOfRoute(*movement);
    if (route.codes.empty()) return Shown(RefusalMessage(static_cast<RefusalCode>(route.refusal)), kRefusalAttr);
    PointingAnswer answer;
    answer.codes = std::move(route.codes);
    return answer;
}

// The segments as they stand, put back however the thinking ends.
class SegmentsKept {
public:
    SegmentsKept() : kept_(game.segments) {}
    ~SegmentsKept() { game.segments = kept_; }
    SegmentsKept(const SegmentsKept&) = delete;
    SegmentsKept& operator=(const SegmentsKept&) = delete;

private:
    decltype(game.segments) kept_;
};

}  // namespace

TextView PlaceCodeText(int place) {
    if (place < kPlaceP1 || place > kPlaceRL) return {};
    return kPlaceCodes[place - 1];
}

RouteCodes CodesOfRoute(MovementCode movement) {
    RouteCodes route;
    // Thought through on the segments themselves, and put back: the toggles a signalman would
    // type, each from the station the one before left, and whether the movement would then go.
    const SegmentsKept kept;
    for (int i = 0; i < kMostToggles; ++i) {
        const std::optional<SegmentCode> next = NextToggleTowards(movement);
        if (!next) break;
        route.codes.emplace_back(SegmentCodeText(*next));
        ToggleSegment(*next);
    }
    if (const RefusalCode refusal = MovementRefusal(movement); refusal != kNoRefusal) {
        route.codes.clear();
        route.refusal = refusal;
        return route;
    }
    route.codes.emplace_back(MovementCodeText(movement));
    return route;
}

PointingAnswer Pointing::Press(Byte column, Byte row, bool naming) {
    const std::optional<StationElement> element = ElementAt(column, row);
    if (naming) return element ? Shown(NameOf(*element), kNameAttr) : PointingAnswer{};
    const std::optional<int> entrance = std::exchange(entrance_, std::nullopt);
    if (!element) return {};
    if (element->kind != ElementKind::kPlace) return Typed(CodeOf(*element));
    const int place = element->code;
    if (entrance) {
        // The entrance pressed again gives it up.
        if (*entrance == place) return {};
        return FromTo(*entrance, place);
    }
    const TextView code = PlaceCodeText(place);
    if (OperationCodeActs(code) || OccupantOf(place) == kNoTrain) return Typed(code);
    entrance_ = place;
    Text<80> line = " "_cp;
    line += code;
    line += GameText(TextId::PointedEntrance);
    return Shown(line, kNameAttr);
}

}  // namespace semator
