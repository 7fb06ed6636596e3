#pragma once
// The one interface to the outside world: the time of day, the keys, the screen, standard output,
// the environment, the arguments and the country code page. Only the emulated PC calls it; the
// hosts of src/host implement it. Its types belong to both sides of the seam, so they are in the
// namespace of the whole game rather than in pc.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"

namespace semator::pc {
class VideoAdapter;
}

namespace semator {

// One key as the PC keyboard delivers it: a character code, or 0 with a scan code.
struct HostKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend constexpr bool operator==(HostKey, HostKey) = default;
};

// The key that types the character, with the scan code of the keys the game tells apart by it
// (Backspace, Tab, Enter, Esc, Ctrl-C, space); 0 for the others.
constexpr HostKey KeyOfCharacter(std::uint8_t character) {
    switch (character) {
        case kBackspaceKey: return {character, scan::kBackspace};
        case kTabKey: return {character, scan::kTab};
        case kEnterKey: return {character, scan::kEnter};
        case kEscKey: return {character, scan::kEscape};
        case kCtrlCKey: return {character, scan::kC};
        case ' ': return {character, scan::kSpace};
        default: return {character, 0};
    }
}

inline constexpr std::uint32_t kHundredthsPerDay = 8'640'000;
// The longest wait of the program, in hundredths: 65,535 and the reading after them. A time to
// idle until that lies further ahead has passed already.
inline constexpr std::uint32_t kLongestIdle = 65'536;

class Host {
public:
    virtual ~Host() = default;

    // The adapter whose displayed page the host shows whenever the program waits.
    virtual void Attach(const pc::VideoAdapter& adapter) { adapter_ = &adapter; }

    // Hundredths of a second since local midnight. A program that keeps reading the same
    // hundredth polls the clock: such a reading first waits (presenting the screen) until the next
    // hundredth or until a key arrives, so that polling costs next to nothing. (The scripted host
    // waits at the first repeated reading, the terminal host after a few.)
    virtual std::uint32_t ReadClock() = 0;
    // The program has nothing to do before that time of day (hundredths since midnight) unless a
    // key comes: a host may present the screen and sleep until then, instead of once a hundredth
    // through ReadClock. What the clock reads afterwards is the same either way.
    virtual void IdleUntil(std::uint32_t timeOfDay) { (void)timeOfDay; }
    // The program still has keys of its own to serve (in the PC's keyboard buffer): it is at work,
    // not polling, so its next reading of the clock must not wait, nor a wait it announces sleep.
    virtual void KeysWaitInProgram() {}
    // The program has begun a wait that serves no keys, until that time of day (it shows something
    // for a while): until then keys that come or wait, in the host or in the program, are no
    // reason not to sleep. Nothing the program reads.
    virtual void ServesNoKeysUntil(std::uint32_t timeOfDay) { (void)timeOfDay; }
    // A key, if one has been typed; never waits.
    virtual std::optional<HostKey> PollKey() = 0;
    // Presents the screen and waits until a key can be polled.
    virtual void WaitForKey() = 0;

    virtual void WriteStandardOutput(std::span<const std::uint8_t> bytes) = 0;
    virtual std::optional<std::string> Environment(std::string_view name) = 0;
    virtual std::vector<std::string> Arguments() = 0;
    // The code page the emulated DOS reports in its country information.
    virtual std::uint16_t CountryCodePage() = 0;
    // The video mode the machine starts in: 3 for colour, 7 for monochrome.
    virtual std::uint8_t StartVideoMode() { return 3; }

protected:
    const pc::VideoAdapter* adapter_ = nullptr;
};

}  // namespace semator
