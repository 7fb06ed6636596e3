#pragma once
// The quick reference of "/" and "?": the operation codes and the command keys on one screen.

namespace semator {

// Draws the reference on a cleared screen; waits for nothing.
void ShowQuickReference();

}  // namespace semator
