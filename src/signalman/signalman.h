#pragma once
// The game's own signalman. He looks at the station as it stands and says the one operation code
// he would type next: a segment of the route for the movement he wants most, or that movement
// once its route is set. Asked again after each code has been served, he never plans from a
// station his own codes have not yet reached.

#include <array>
#include <optional>

#include "base/text.h"
#include "state/game_state.h"
#include "state/station_codes.h"

namespace semator {

class Signalman {
public:
    // The next code, or empty when there is nothing to do now.
    TextView NextCode();

    // The movement he wants most now, if any: a train sent out once its time has passed and its
    // line is free, else a waiting train brought onto a free track that suits it.
    static std::optional<MovementCode> WantedMovement();

private:
    // What his choice depends on: the clock and who stands where.
    struct View {
        Tick clock = 0;
        std::array<Byte, 6> occupants{};
        friend bool operator==(const View&, const View&) = default;
    };
    static View Look();

    View idleAt_{};  // the last view in which he found nothing to do
    bool idle_ = false;
    Tick clockSeen_ = 0;
    int codesThisTick_ = 0;  // so that a code the game refuses is not typed without end
};

}  // namespace semator
