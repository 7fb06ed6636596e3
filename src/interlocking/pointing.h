#pragma once
// A pointer at the station: what a press on a cell of the screen does, as the operation codes a
// signalman would type for it, or as a line shown on the bottom row that changes nothing.
//
// A movement's square orders the movement; a segment toggles, and a switch's leg that the other
// leg keeps from changing throws the switch; a switch's name throws it; a place orders its ready
// movement. A place with a train and nothing ready is an entrance: the next place pressed is the
// exit, and the route between them is set and the train sent, or, where the game would refuse
// the movement, nothing is set and the refusal is shown. Naming (a right click, a long press)
// shows the element's code and what it is.

#include <optional>
#include <vector>

#include "base/text.h"
#include "state/station_codes.h"

namespace semator {

struct PointingAnswer {
    std::vector<Text<4>> codes;  // entered in turn, each after a space and followed by Enter
    Text<80> shown;              // for the bottom line, in the attribute; empty: nothing shown
    Byte shownAttr = 0;
};

class Pointing {
public:
    // The press on the cell (1-based) of the station as it stands now; naming only names.
    PointingAnswer Press(Byte column, Byte row, bool naming);
    // The entrance waiting for its exit, if any.
    std::optional<int> Entrance() const { return entrance_; }

private:
    std::optional<int> entrance_;
};

// The codes that set the movement's route from the station as it stands, then order the
// movement; none when the game would refuse it even with its route set, and the refusal.
struct RouteCodes {
    std::vector<Text<4>> codes;
    Byte refusal = 0;  // a RefusalCode
};
RouteCodes CodesOfRoute(MovementCode movement);

// The two-letter code of a place ("P1" .. "RL").
TextView PlaceCodeText(int place);

}  // namespace semator
