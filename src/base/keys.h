#pragma once
// The keys as the PC keyboard delivers them: the character codes the game reads, and the scan
// codes of the keys without a character (delivered as 0, then the scan code).

#include "base/types.h"

namespace semator {

inline constexpr Byte kCtrlCKey = 3;  // the break key
inline constexpr Byte kBackspaceKey = 8;
inline constexpr Byte kTabKey = 9;
inline constexpr Byte kEnterKey = 13;
inline constexpr Byte kEscKey = 27;

// PC scan codes.
namespace scan {
inline constexpr Byte kEscape = 0x01;
inline constexpr Byte kBackspace = 0x0E;
inline constexpr Byte kTab = 0x0F;
inline constexpr Byte kEnter = 0x1C;
inline constexpr Byte kC = 0x2E;  // the key of Ctrl-C
inline constexpr Byte kSpace = 0x39;
inline constexpr Byte kF1 = 59;  // F1..F10 are 59..68
inline constexpr Byte kF10 = 68;
inline constexpr Byte kF11 = 133;
inline constexpr Byte kF12 = 134;
inline constexpr Byte kHome = 71;
inline constexpr Byte kUp = 72;
inline constexpr Byte kPageUp = 73;
inline constexpr Byte kLeft = 75;
inline constexpr Byte kRight = 77;
inline constexpr Byte kEnd = 79;
inline constexpr Byte kDown = 80;
inline constexpr Byte kPageDown = 81;
inline constexpr Byte kInsert = 82;
inline constexpr Byte kDelete = 83;
}  // namespace scan

}  // namespace semator
