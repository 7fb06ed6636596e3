/*
 * Scripts timed keys on the host: waits and actions alternate until a random point of the shift,
 * and at_ moves only forward, so the keys go in by time. The draws come from one generator, so
 * changing their number or order changes the keys that follow.
 */
#include "support/random_player.h"

#include <iterator>

namespace semator::testing {

namespace {

const char* const kCodes[] = {
    "ZRR3", "R3R2", "R2R1", "R1P1", "R2P2", "R3P3", "P3L1", "L1RL", "L1L2", "L3L4", "P1L4", "L4CC",
    "P2L2", "L2L3", "P1P1", "P2P2", "P3P3", "L4",   "L2",   "L1",   "R2",   "R3",   "ZRP3", "P3ZR",
    "ZRP2", "P2ZR", "ZRP1", "P1ZR", "P1CC", "CCP1", "P2CC", "CCP2", "P2RL", "RLP2", "P3RL", "RLP3",
    "P1",   "P2",   "P3",   "CC",   "RL",   "ZR",   "rlp3", "X",    "",
};

}  // namespace

void RandomPlayer::TypeShift() {
    const std::uint64_t span = Below(kShiftHundredths);
    for (int speed = static_cast<int>(Below(10)); speed > 0; --speed) Key(Chance(50) ? '+' : '-');
    while (at_ < span) {
        Wait();
        Act();
    }
}

void RandomPlayer::Keys(const std::string& keys) {
    for (char c : keys) {
        at_ += Below(30);
        Key(c);
    }
}

void RandomPlayer::Wait() {
    const unsigned kind = static_cast<unsigned>(Below(10));
    // Six waits in ten are under 20 hundredths, three under 600 and one under 8000, which gives
    // bursts of keys with long gaps between them.
    at_ += kind < 6 ? Below(20) : kind < 9 ? Below(600) : Below(8000);
}

void RandomPlayer::Act() {
    const unsigned what = static_cast<unsigned>(Below(100));
    if (what < 30) {
        // Any character code; the break key only where the shift may end.
        auto c = static_cast<std::uint8_t>(1 + Below(255));
        // The swap comes after the draw, so the generator stays in step whether or not the shift
        // may end.
        if (c == 3 && !mayEnd_) c = '!';
        Key(ScriptedHost::Char(c));
    } else if (what < 40) {
        Key(ScriptedHost::Scan(static_cast<std::uint8_t>(Below(256))));
    } else if (what < 70) {
        std::string entry = kCodes[Below(std::size(kCodes))];
        // Backspace is put in without removing a character, anywhere from before the first to
        // after the last; an empty entry gives position 0.
        if (Chance(10)) entry.insert(Below(entry.size() + 1), 1, '\b');
        Keys(" " + entry + (Chance(10) ? "\x1b" : "\r"));
    } else if (what < 80) {
        Key("+-=_"[Below(4)]);
    } else if (what < 90) {
        Key("daD?/"[Below(5)]);
        at_ += Below(500);
        if (Chance(30))
            Key(ScriptedHost::Scan(static_cast<std::uint8_t>(Below(256))));
        else
            Key(static_cast<char>('a' + Below(26)));
    } else if (what < 99) {
        Key('q');
        at_ += Below(300);
        // Where the shift may not end, the answers leave out y, Y and Enter.
        const char* const answers = mayEnd_ ? "nNxyY\r" : "nNx";
        Key(answers[Below(mayEnd_ ? 6 : 3)]);
    } else if (mayEnd_) {
        Key(ScriptedHost::Char(3));
    }
}

}  // namespace semator::testing
