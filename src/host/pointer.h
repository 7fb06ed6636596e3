#pragma once
// A pointer on the screen: a press of a mouse button or a touch on a cell, and the game's answer
// to it, handed to the host that reported the press: the keys typed for it, or a line shown over
// the bottom row that the program never reads.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "pc/host.h"

namespace semator {

// A press on a cell (1-based); naming: the right button, or a long press on a touch screen.
struct PointerPress {
    int column = 0;
    int row = 0;
    bool naming = false;
    friend constexpr bool operator==(PointerPress, PointerPress) = default;
};

// The cells of a bottom row, character << 8 | attribute.
using BottomRowCells = std::array<std::uint16_t, 80>;

struct PointerAnswer {
    // The program still has keys of its own to serve: the press waits until it has.
    bool later = false;
    // Typed for the press, before any key that came after it.
    std::vector<HostKey> keys;
    // Shown over the bottom row until the next key or press, or until the program writes there.
    std::optional<BottomRowCells> shown;
};

// Answers a press; called by the host when the program looks for its next key.
using Pointer = std::function<PointerAnswer(const PointerPress&)>;

// One thing from the player, in the order it came: a key, or a press of the pointer.
struct PlayerInput {
    HostKey key;
    std::optional<PointerPress> press;
};

}  // namespace semator
