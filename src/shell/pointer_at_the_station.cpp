#include "shell/pointer_at_the_station.h"

#include <utility>

#include "console/video.h"
#include "display/layout.h"
#include "display/station_elements.h"
#include "pc/machine.h"
#include "shell/ending.h"
#include "shell/shift_tally.h"
#include "state/game_state.h"

namespace semator {

namespace {

// Whether the game reads its command keys with the station on the screen: the shift has begun
// and is not over, and no page, code entry, announcement or question stands over it.
bool AtTheStation() {
    return shiftTally.begun && game.clock <= game.shiftEnd && console.screenCopy == nullptr && !quitAsked;
}

}  // namespace

bool StationElementAt(int column, int row) {
    if (column < 1 || column > 80 || row < 1 || row > kBottomRow) return false;
    return ElementAt(static_cast<Byte>(column), static_cast<Byte>(row)).has_value();
}

StationPress PointerAtTheStation::Press(Byte column, Byte row, bool naming) {
    StationPress answer;
    if (pc::machine().dos.KeysBuffered()) {
        answer.later = true;
        return answer;
    }
    if (!AtTheStation()) return answer;
    PointingAnswer pointed = pointing_.Press(column, row, naming);
    answer.codes = std::move(pointed.codes);
    answer.shown = pointed.shown;
    answer.shownAttr = pointed.shownAttr;
    return answer;
}

}  // namespace semator
