#pragma once
// What the game has said: its last announcements and refusals, each with the game time it was
// shown at, and the page that shows them again.

#include <cstddef>

#include "base/one_based.h"
#include "base/text.h"
#include "state/game_state.h"

namespace semator {

inline constexpr std::size_t kSaidKept = 20;

struct SaidMessage {
    Tick clock = 0;
    Text<80> text;
    friend bool operator==(const SaidMessage&, const SaidMessage&) = default;
};

// The last messages in a ring: message n (from 0, in the order said) is in slot n mod 20 + 1.
struct SaidMessages {
    OneBased<SaidMessage, 1, kSaidKept> kept{};
    std::size_t count = 0;  // how many were said in all
    friend bool operator==(const SaidMessages&, const SaidMessages&) = default;
};
extern SaidMessages saidMessages;

// Keeps a message as it was shown, with the game time now; its blanks at either end go.
void NoteSaid(TextView text);
// The kept messages, oldest first.
std::size_t SaidCount();
const SaidMessage& Said(std::size_t n);  // n from 1, the oldest kept
// Draws the page of the kept messages on a cleared screen; waits for nothing.
void ShowSaidMessages();

}  // namespace semator
