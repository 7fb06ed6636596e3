#pragma once
// The pointer at the station while the shift runs: a press is answered only where a typed code
// would be taken as one (the station on the screen, no page, entry or question over it), and
// only once the keys typed before it have been served, so that it acts on the station as the
// player sees it.

#include <vector>

#include "base/text.h"
#include "interlocking/pointing.h"

namespace semator {

struct StationPress {
    bool later = false;          // keys typed before the press are still to be served
    std::vector<Text<4>> codes;  // each entered as a space, the code and Enter
    Text<80> shown;              // shown on the bottom line in the attribute, changing nothing
    Byte shownAttr = 0;
};

// Whether the cell (1-based) shows an element of the station a press acts on.
bool StationElementAt(int column, int row);

class PointerAtTheStation {
public:
    StationPress Press(Byte column, Byte row, bool naming);

private:
    Pointing pointing_;
};

}  // namespace semator
