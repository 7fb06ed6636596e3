#pragma once
// The operation-code entry on the bottom line, and the filtered key read it uses.

#include <array>

#include "console/text.h"

namespace semator {

// 256 bits, one per character code: bit c of byte c div 8.
using CharSet = std::array<Byte, 32>;

constexpr CharSet MakeCharSet(TextView characters) {
    CharSet set{};
    for (Byte c : characters) set[c / 8] = static_cast<Byte>(set[c / 8] | (1 << (c % 8)));
    return set;
}
constexpr bool InCharSet(const CharSet& set, Byte c) { return (set[c / 8] >> (c % 8) & 1) != 0; }

inline constexpr Byte kBackspaceKey = 8;
inline constexpr Byte kEnterKey = 13;
inline constexpr Byte kEscKey = 27;

// The keys of the operation-code entry: Backspace, Enter, Esc, the digits and the letters.
inline constexpr CharSet kOperationCodeKeys = [] {
    CharSet set = MakeCharSet("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_cp);
    for (Byte c : {kBackspaceKey, kEnterKey, kEscKey}) set[c / 8] = static_cast<Byte>(set[c / 8] | (1 << (c % 8)));
    return set;
}();

// The code that toggles segment 1..18 ("ZRR3", the tracks "P1P1"), in its first spelling; empty
// for a code without a segment.
TextView SegmentCodeText(Byte segment);
// The code of movement 1..14 ("ZRP3" .. "RLP3"); empty for any other.
TextView MovementCodeText(Byte movement);
// Performs the first row of the code table the code matches, as the entry does; a movement
// refused shows its refusal unless quietly. False when no row matches.
bool PerformOperationCode(TextView code, bool quietly = false);
// Reads keys, upper-cased, until one is in the set; a two-code key is read whole and tested as 0.
Byte ReadAllowedKey(const CharSet& set);
// The space-bar command: reads a code and performs it.
void EnterOperationCode();

}  // namespace semator
