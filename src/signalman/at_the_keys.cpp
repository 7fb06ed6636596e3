#include "signalman/at_the_keys.h"

#include "pc/machine.h"
#include "state/game_state.h"

namespace semator {

namespace {

// The speed keys and Q stay the watcher's own during a demo: they wait for the end of the code
// being typed, since the entry would swallow them.
bool KeptFromTheEntry(std::uint8_t c) { return c == '+' || c == '=' || c == '-' || c == '_' || c == 'Q' || c == 'q'; }

HostKey KeyOf(char c) { return KeyOfCharacter(static_cast<std::uint8_t>(c)); }

}  // namespace

std::uint32_t SignalmanAtTheKeys::Now() {
    const pc::DosTime t = pc::machine().dos.GetTime();
    return t.hours * 360000u + t.minutes * 6000u + t.seconds * 100u + t.hundredths;
}

bool SignalmanAtTheKeys::Due(std::uint32_t hundredths) {
    if (!lastKeyAt_ || hundredths == 0) return true;
    return (Now() + kHundredthsPerDay - *lastKeyAt_) % kHundredthsPerDay >= hundredths;
}

bool SignalmanAtTheKeys::LetThrough(HostKey key) {
    if (!manner_.handsOverOnKey) return true;
    if (awaitingAnswer_) {
        awaitingAnswer_ = false;
        return true;
    }
    if (!handedOver_ && !KeptFromTheEntry(key.character)) {
        handedOver_ = true;
        // A code he had begun is given up, so that the player's key counts as the player's own.
        if (typed_ > 0 && typed_ < code_.size()) held_.push_back(KeyOfCharacter(kEscKey));
        typed_ = code_.size();
    }
    // Behind the keys held back, in the order they came.
    if (!handedOver_ || !held_.empty()) {
        held_.push_back(key);
        return false;
    }
    return true;
}

std::optional<HostKey> SignalmanAtTheKeys::KeyOfItsOwn() {
    const bool midCode = typed_ < code_.size();
    if (!held_.empty() && (!midCode || handedOver_)) {
        const HostKey key = held_.front();
        held_.pop_front();
        if (!handedOver_ && (key.character == 'Q' || key.character == 'q')) awaitingAnswer_ = true;
        return key;
    }
    if (handedOver_ || awaitingAnswer_) return std::nullopt;
    const std::optional<HostKey> key = NextOwnKey();
    if (key && manner_.hundredthsPerKey != 0) lastKeyAt_ = Now();
    return key;
}

std::optional<HostKey> SignalmanAtTheKeys::NextOwnKey() {
    if (typed_ < code_.size()) {
        if (!Due(manner_.hundredthsPerKey)) return std::nullopt;
        return KeyOf(code_[typed_++]);
    }
    if (game.clock > game.shiftEnd) {
        // The end of the shift: a look at the notice, then Q for the summary.
        if (endAnswered_) return std::nullopt;
        if (manner_.hundredthsPerKey != 0) {
            if (!endSeenAt_) endSeenAt_ = Now();
            if ((Now() + kHundredthsPerDay - *endSeenAt_) % kHundredthsPerDay < kEndNoticeHundredths)
                return std::nullopt;
        }
        endAnswered_ = true;
        return KeyOf('Q');
    }
    if (!Due(manner_.hundredthsPerKey)) return std::nullopt;
    const TextView code = signalman_.NextCode();
    if (code.empty()) return std::nullopt;
    code_ = ' ';
    code_ += code.Bytes();
    code_ += '\r';
    typed_ = 1;
    return KeyOf(' ');
}

std::optional<std::uint32_t> SignalmanAtTheKeys::NextKeyAt() {
    if (manner_.hundredthsPerKey == 0 || handedOver_ || awaitingAnswer_ || !lastKeyAt_) return std::nullopt;
    if (game.clock > game.shiftEnd) {
        if (endAnswered_ || !endSeenAt_) return std::nullopt;
        return (*endSeenAt_ + kEndNoticeHundredths) % kHundredthsPerDay;
    }
    return (*lastKeyAt_ + manner_.hundredthsPerKey) % kHundredthsPerDay;
}

}  // namespace semator
