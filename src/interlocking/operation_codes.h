#pragma once
// The operation-code entry on the bottom line.

#include "base/keys.h"
#include "base/text.h"
#include "console/keyboard.h"

namespace semator {

// The keys of the operation-code entry: Backspace, Enter, Esc, the digits and the letters.
inline constexpr CharSet kOperationCodeKeys = [] {
    CharSet set = MakeCharSet("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_cp);
    for (Byte c : {kBackspaceKey, kEnterKey, kEscKey}) set = WithChar(set, c);
    return set;
}();

// The space-bar command: reads a code and performs it.
void EnterOperationCode();

}  // namespace semator
