#pragma once
// A fresh run: a new machine on the host and every subsystem's state at its initial values.

namespace semator {

class Host;

void ResetEverything(Host& host);

}  // namespace semator
