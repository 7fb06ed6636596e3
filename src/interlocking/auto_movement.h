#pragma once
// The movements late trains make by themselves.

#include <optional>

#include "base/types.h"
#include "state/station_codes.h"

namespace semator {

// The ready movement of the place where the train stands that it takes by itself once late, if
// there is one.
std::optional<MovementCode> AutoMovementFor(Byte train);
// Orders the ready movement of the place where the late train stands, if there is one.
void AutoMoveTrain(Byte train);

}  // namespace semator
