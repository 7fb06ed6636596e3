#pragma once
// The command keys of the main loop.

#include "base/text.h"

namespace semator {

// Serves one command key (already upper-cased), then refreshes the station.
void ServeKey(Byte key);

}  // namespace semator
