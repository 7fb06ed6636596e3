#pragma once
// The keyboard through DOS: read a key, test for one, empty the buffer, and switch Insert on.

#include "base/text.h"

namespace semator {

// Waits for a key and returns its character code without echo; a key without a character code
// gives 0 and then, at the next call, its scan code. Ctrl-C comes back as 3.
Byte ReadKey();
// True when a key waits. A Ctrl-C waiting runs the break handler instead, which does not return.
bool KeyPressed();
// Drops every key typed so far.
void FlushKeys();
// Switches the BIOS Insert state on; the keyboard layer's start-up.
void InsertOn();

}  // namespace semator
