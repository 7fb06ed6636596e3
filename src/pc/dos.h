#pragma once
// The DOS services the game uses (interrupt 0x21): keyboard input and status with break
// detection, flush, time of day, the break vector, country information, standard output, the
// environment, the command line, memory, and program exit.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"
#include "pc/host.h"

namespace semator::pc {

struct DosTime {
    std::uint8_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// The break handler (vector 0x23). The game's handlers never return.
using BreakHandler = void (*)();

// A program resident between the keyboard and the game, as one that hooks the keyboard would be:
// it sees each key from the keyboard before the buffer takes it, and types keys of its own into
// the buffer when the buffer is empty.
class KeyboardResident {
public:
    virtual ~KeyboardResident() = default;
    // A key from the keyboard; false keeps it out of the buffer.
    virtual bool LetThrough(HostKey key) = 0;
    // Asked when the buffer is empty and the keyboard has nothing more: a key of its own, if it
    // has one now.
    virtual std::optional<HostKey> KeyOfItsOwn() = 0;
    // The time of day (hundredths since midnight) at which it will next have a key of its own, so
    // that a wait ends then; none while it waits for the keyboard.
    virtual std::optional<std::uint32_t> NextKeyAt() = 0;
    // The keys typed so far are being dropped: those it holds back go too.
    virtual void Flushed() {}
};

class Dos {
public:
    static constexpr std::size_t kTypeAheadKeys = 15;  // the BIOS buffer holds 15 keys

    // Function 0x07: waits for a key; no echo, no break check. A key without a character code
    // gives 0, and the next call its scan code.
    std::uint8_t ReadCharNoEcho();
    // Function 0x0B: whether a character waits. A Ctrl-C at the head of the buffer is taken out
    // and the break vector runs instead.
    bool InputStatus();
    // Function 0x0C: empties the type-ahead buffer.
    void FlushInput();
    // Function 0x2C.
    DosTime GetTime();
    // The idle call of a program that waits: nothing to do before that time of day (hundredths
    // since midnight) unless a key comes. With keys in the buffer it returns at once.
    void Idle(std::uint32_t untilTimeOfDay);
    // A wait that begins now and serves no keys before that time of day: the host is told, so
    // that keys waiting are no reason for it to stay awake. What the program asks of the host
    // meanwhile stays the same (Idle still returns at once while keys wait in the buffer), so a
    // recording holds the same calls.
    void ServeNoKeysUntil(std::uint32_t untilTimeOfDay);
    // Function 0x25 with vector 0x23, and what it holds.
    void SetBreakVector(BreakHandler handler) { breakVector_ = handler; }
    BreakHandler BreakVector() const { return breakVector_; }
    // Function 0x65, subfunction 0x01: fills the buffer with the extended country information
    // (information number, length, country, code page, settings); false when the buffer is too
    // small for the header and code page.
    bool GetExtendedCountryInfo(std::span<std::uint8_t> buffer);

    void WriteStandardOutput(std::span<const std::uint8_t> bytes);
    std::optional<std::string> Environment(std::string_view name);
    const std::vector<std::string>& Arguments();

    // Dynamic memory for screen copies and buffers; running out ends the program with 203.
    std::unique_ptr<std::uint8_t[]> Allocate(std::size_t bytes);
    void Release(std::size_t bytes) { heapUsed_ -= bytes < heapUsed_ ? bytes : heapUsed_; }
    // How many bytes the program may take (tests lower it to run out of memory).
    std::size_t heapLimit = 512 * 1024;

    // Function 0x4C.
    [[noreturn]] void Exit(int code);

    // What the buffer holds now, for tests.
    std::size_t KeysWaiting();
    // Whether keys wait in the buffer (or the scan code of one already half read); asks nobody.
    bool KeysBuffered() const;

    // Installs the resident (none: the keyboard alone), which must outlive its use.
    void SetResident(KeyboardResident* resident) { resident_ = resident; }
    KeyboardResident* Resident() const { return resident_; }
    friend bool operator==(const Dos&, const Dos&) = default;

private:
    void FetchKeys();
    // The resident's next key comes before the time of day: the wait should end then.
    std::optional<std::uint32_t> ResidentTimeBefore(std::uint32_t timeOfDay);

    std::deque<HostKey> typeAhead_;
    std::optional<std::uint8_t> pendingScan_;
    BreakHandler breakVector_ = nullptr;
    KeyboardResident* resident_ = nullptr;
    std::uint32_t lastTime_ = 0;  // the last time of day read
    std::optional<std::vector<std::string>> arguments_;
    std::size_t heapUsed_ = 0;
};

}  // namespace semator::pc
