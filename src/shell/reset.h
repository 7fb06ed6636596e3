#pragma once
// A fresh run: a new machine on the host and every subsystem's state at its initial values. A new
// state (a global declared extern in a header) is reset here and in the reset test; the test
// every_state_is_reset holds both to it.

namespace semator {

class Host;

// Powers the emulated PC on afresh and puts every state of the game back to its initial values.
void ResetEverything(Host& host);

}  // namespace semator
