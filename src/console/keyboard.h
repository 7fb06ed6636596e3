#pragma once
// The keyboard through DOS: read a key (as it comes, upper-cased, one of a set, or any key
// whole), test for one, empty the buffer, and switch Insert on. Every key the game reads comes
// through here.

#include <array>

#include "base/text.h"

namespace semator {

// 256 bits, one per character code: bit c of byte c div 8.
using CharSet = std::array<Byte, 32>;

constexpr CharSet WithChar(CharSet set, Byte c) {
    set[c / 8] = static_cast<Byte>(set[c / 8] | (1 << (c % 8)));
    return set;
}
constexpr CharSet MakeCharSet(TextView characters) {
    CharSet set{};
    for (Byte c : characters) set = WithChar(set, c);
    return set;
}
constexpr bool InCharSet(const CharSet& set, Byte c) { return (set[c / 8] >> (c % 8) & 1) != 0; }

// Waits for a key and returns its character code without echo; a key without a character code
// gives 0 and then, at the next call, its scan code. Ctrl-C comes back as 3.
Byte ReadKey();
// Reads one command key: 'a'..'z' upper-cased, every other code unchanged.
Byte ReadCommandKey();
// Reads keys, upper-cased, until one is in the set; a two-code key is read whole and tested as 0.
Byte ReadAllowedKey(const CharSet& set);
// Waits for one key and drops it; a two-code key counts as one.
void WaitAnyKey();
// True when a key waits. A Ctrl-C waiting runs the break handler instead, which does not return.
bool KeyPressed();
// Drops every key typed so far.
void FlushKeys();
// Switches the BIOS Insert state on; the keyboard layer's start-up.
void InsertOn();

}  // namespace semator
