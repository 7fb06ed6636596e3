#pragma once
// The arrivals and departures boards under the headings.

namespace semator {

void DrawBoards();

}  // namespace semator
