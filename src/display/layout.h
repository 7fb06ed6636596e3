#pragma once
// What every part of the game that draws shares of the screen: the bottom row and the square.

#include "base/types.h"

namespace semator {

// The operation-code prompt, the refusals, the questions and the status lines of the pages.
inline constexpr Byte kBottomRow = 25;
// The small square (■) of the movement indicators and of the speed gauge.
inline constexpr Byte kSquareGlyph = 254;

}  // namespace semator
