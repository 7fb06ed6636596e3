#pragma once
// The operation codes that name the segments and the movements, for scripts and logs.

#include <string>

#include "interlocking/operation_codes.h"

namespace semator::testing {

// The code of segment 1..22 ("ZRR3", the tracks "P1P1"); empty for the codes without a segment.
inline std::string SegmentName(int s) {
    return s >= 1 && s <= 22 ? SegmentCodeText(static_cast<SegmentCode>(s)).Bytes() : std::string();
}

// The code of movement 1..14 ("ZRP3" .. "RLP3").
inline std::string MovementName(int m) {
    return m >= 1 && m <= 14 ? MovementCodeText(static_cast<MovementCode>(m)).Bytes() : std::string();
}

}  // namespace semator::testing
