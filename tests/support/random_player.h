#pragma once
// Random keys over a shift on the scripted host: the whole keyboard, operation codes (finished,
// cut short with Esc or Backspace), the speed keys, the pages, the quit question and, where the
// shift may end that way, the break key. The same seed types the same keys on every platform.

#include <cstdint>
#include <random>
#include <string>

#include "host/scripted_host.h"

namespace semator::testing {

// Enough virtual time for a shift at the slowest speed with every announcement.
inline constexpr std::uint64_t kShiftHundredths = 120000;

class RandomPlayer {
public:
    RandomPlayer(ScriptedHost& host, unsigned seed, bool mayEnd) : host_(host), rng_(seed), mayEnd_(mayEnd) {}

    // Scripts the keys of a random stretch of the shift.
    void TypeShift();

private:
    // 0..n-1 from the generator's own numbers, which the standard fixes (its distributions differ
    // between libraries).
    std::uint64_t Below(std::uint64_t n) { return (static_cast<std::uint64_t>(rng_()) * n) >> 32; }
    bool Chance(unsigned percent) { return Below(100) < percent; }

    void Key(HostKey key) { host_.TypeAt(at_, key); }
    void Key(char c) { Key(ScriptedHost::Char(static_cast<std::uint8_t>(c))); }
    void Keys(const std::string& keys);
    void Wait();
    void Act();

    ScriptedHost& host_;
    std::mt19937 rng_;
    bool mayEnd_;
    std::uint64_t at_ = 0;
};

}  // namespace semator::testing
