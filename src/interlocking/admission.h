#pragma once
// The admission of trains to the entry signals: which train may come up to a signal while
// which places are taken.

#include "base/types.h"

namespace semator {

// Whether the train may come up to the entry signal of the side (201 ZR, 202 CC, 203 RL).
bool MayEnterApproach(Byte side, Byte train);

}  // namespace semator
