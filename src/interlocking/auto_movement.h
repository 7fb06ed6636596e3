#pragma once
// The movements late trains make by themselves.

#include "base/types.h"

namespace semator {

// Orders the ready movement of the place where the late train stands, if there is one.
void AutoMoveTrain(Byte train);

}  // namespace semator
