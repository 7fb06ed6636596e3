#pragma once
// The operation-code entry on the bottom line.

#include <optional>

#include "base/keys.h"
#include "base/text.h"
#include "console/keyboard.h"
#include "state/station_codes.h"

namespace semator {

// The keys of the operation-code entry: Backspace, Enter, Esc, the digits and the letters.
inline constexpr CharSet kOperationCodeKeys = [] {
    CharSet set = MakeCharSet("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_cp);
    for (Byte c : {kBackspaceKey, kEnterKey, kEscKey}) set = WithChar(set, c);
    return set;
}();

// The space-bar command: reads a code and performs it.
void EnterOperationCode();
// Performs the first row of the code table the code matches, as the entry does; a movement
// refused shows its refusal unless quietly. False when no row matches.
bool PerformOperationCode(TextView code, bool quietly = false);
// Whether a row of the code table matches the code as the station stands, so that entering it
// acts.
bool OperationCodeActs(TextView code);
// The movement a code orders by its own spelling ("ZRP3"), not as a shorthand; none for any other.
std::optional<MovementCode> MovementOfCode(TextView code);
// The code that toggles a segment ("ZRR3", the tracks "P1P1"), in its first spelling.
TextView SegmentCodeText(SegmentCode segment);
// The code of a movement ("ZRP3" .. "RLP3").
TextView MovementCodeText(MovementCode movement);

}  // namespace semator
