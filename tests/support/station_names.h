#pragma once
// The operation codes that name the segments and the movements, for scripts and logs.

namespace semator::testing {

// The code of segment 1..22 ("ZRR3", the tracks "P1P1"); empty for the codes without a segment.
inline const char* SegmentName(int s) {
    static const char* const kNames[23] = {"",     "ZRR3", "R3R2", "R2R1", "R1P1", "R2P2", "R3P3", "P3L1",
                                           "L1RL", "L1L2", "L3L4", "P1L4", "L4CC", "P2L2", "L2L3", "",
                                           "P1P1", "P2P2", "P3P3", "",     "",     "",     ""};
    return s >= 1 && s <= 22 ? kNames[s] : "";
}

// The code of movement 1..14 ("ZRP3" .. "RLP3").
inline const char* MovementName(int m) {
    static const char* const kNames[15] = {"",     "ZRP3", "P3ZR", "ZRP2", "P2ZR", "ZRP1", "P1ZR", "P1CC",
                                           "CCP1", "P2CC", "CCP2", "P2RL", "RLP2", "P3RL", "RLP3"};
    return m >= 1 && m <= 14 ? kNames[m] : "";
}

}  // namespace semator::testing
