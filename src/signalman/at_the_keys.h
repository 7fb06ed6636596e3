#pragma once
// The signalman at the keyboard: resident between the keyboard and the game, he types his codes
// into the empty buffer, each decided only when his code before it has been served. As a demo he
// types at a pace a watcher can follow and hands the game over at the player's first key, giving
// up (Esc) a code he had begun, so that the key is the player's first own command.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "pc/dos.h"
#include "signalman/signalman.h"

namespace semator {

struct TypingManner {
    // Hundredths of a second from one key to the next; 0: as fast as the game reads them.
    std::uint32_t hundredthsPerKey = 0;
    // A key from the keyboard other than the speed keys and Q gives the player the game.
    bool handsOverOnKey = false;
};

// A demo's manner: a key every 0.15 s, about the pace of a practised typist, so that a watcher
// reads each letter as it comes; the game stands still while a code is typed.
inline constexpr TypingManner kDemoManner{15, true};
// How long he looks at the end-of-shift notice before he presses Q.
inline constexpr std::uint32_t kEndNoticeHundredths = 100;

class SignalmanAtTheKeys : public pc::KeyboardResident {
public:
    explicit SignalmanAtTheKeys(TypingManner manner = {}) : manner_(manner) {}

    bool LetThrough(HostKey key) override;
    std::optional<HostKey> KeyOfItsOwn() override;
    std::optional<std::uint32_t> NextKeyAt() override;
    void Flushed() override { held_.clear(); }

    // The player has the game: he types nothing more.
    bool HandedOver() const { return handedOver_; }

private:
    std::optional<HostKey> NextOwnKey();
    bool Due(std::uint32_t hundredths);
    std::uint32_t Now();

    TypingManner manner_;
    Signalman signalman_;
    std::string code_;          // the keys of the code being typed, the space and Enter with them
    std::size_t typed_ = 0;     // how many of them are typed
    std::deque<HostKey> held_;  // the player's keys that wait for the end of a code, in order
    bool handedOver_ = false;
    bool awaitingAnswer_ = false;  // the player's Q asks a question that only the player answers
    bool endAnswered_ = false;
    std::optional<std::uint32_t> lastKeyAt_;  // the time of day of his last key
    std::optional<std::uint32_t> endSeenAt_;
};

}  // namespace semator
