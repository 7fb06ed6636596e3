#pragma once
// A host for tests, benchmarks and fuzzing: virtual time that moves only when the program waits,
// keys from a script, captured standard output, and the shown screen readable cell by cell.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/pointer.h"
#include "pc/host.h"

namespace semator {

// Thrown when the program waits for a key and the script has none left, or when virtual time
// runs past its limit: the scripted run is over.
struct ScriptEnded {};

class ScriptedHost : public Host {
public:
    // Virtual time starts at this time of day (hundredths since midnight).
    explicit ScriptedHost(std::uint32_t startTimeOfDay = 8 * 360000);

    std::uint32_t ReadClock() override;
    // Virtual time moves only by readings of the clock: an idle program is only recorded, unless
    // the host sleeps through idle waits as the terminal host does.
    void IdleUntil(std::uint32_t timeOfDay) override;
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override { return arguments; }
    std::uint16_t CountryCodePage() override { return countryCodePage; }
    std::uint8_t StartVideoMode() override { return startVideoMode; }

    // Script: keys typed at a moment of virtual time, counted in hundredths since the start.
    // Keys are delivered in the order they were scripted.
    void TypeAt(std::uint64_t elapsed, HostKey key);
    void TypeAt(std::uint64_t elapsed, std::string_view characters);
    // Keys typed now (available at once), or after some hundredths from now.
    void Type(std::string_view characters) { TypeAt(elapsed_, characters); }
    void Type(HostKey key) { TypeAt(elapsed_, key); }
    void TypeAfter(std::uint64_t hundredths, std::string_view characters) { TypeAt(elapsed_ + hundredths, characters); }
    void TypeAfter(std::uint64_t hundredths, HostKey key) { TypeAt(elapsed_ + hundredths, key); }
    // A press of the pointer at a moment of virtual time, or now; answered by pointer when the
    // program looks for it, as a live host does.
    void PressAt(std::uint64_t elapsed, PointerPress press);
    void Press(PointerPress press) { PressAt(elapsed_, press); }
    // Function and cursor keys by their scan code (F1 59 .. F10 68).
    static HostKey Scan(std::uint8_t scan) { return HostKey{0, scan}; }
    static HostKey Char(std::uint8_t character);

    std::uint64_t Elapsed() const { return elapsed_; }
    std::uint32_t TimeOfDay() const;
    std::size_t KeysLeft() const { return keys_.size(); }

    // The shown screen, 1-based; Row gives the 80 characters of a row as bytes.
    std::uint8_t CharAt(int column, int row) const;
    std::uint8_t AttrAt(int column, int row) const;
    std::string Row(int row) const;

    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> environment;
    std::uint16_t countryCodePage = 852;
    std::uint8_t startVideoMode = 3;
    std::string standardOutput;
    std::uint64_t timeLimit = 100ULL * kHundredthsPerDay;  // virtual hundredths before ScriptEnded
    // Called whenever the program looks for a key and none is due: a script that reacts to the
    // game types its next keys here.
    std::function<void(ScriptedHost&)> whenIdle;
    // Called each time virtual time has moved on: tests look at transient messages here.
    std::function<void(ScriptedHost&)> whenTimePasses;
    unsigned waitsForKey = 0;
    std::optional<std::uint32_t> lastIdleTarget;  // the time of day the program last said it idles until
    unsigned idles = 0;
    // What the game answers a press with; none: presses are dropped.
    Pointer pointer;
    // What the last press answered shows over the bottom row, until the next key or press.
    std::optional<BottomRowCells> shownOverBottomRow;
    // Sleep through an idle wait to its end or to the next scripted key, as the terminal host does.
    bool sleepsWhenIdle = false;

private:
    struct ScriptedKey {
        std::uint64_t at;
        HostKey key;
        std::optional<PointerPress> press;
    };
    void Advance(std::uint64_t hundredths);
    bool KeyDue() const;

    std::uint32_t start_;
    std::uint64_t elapsed_ = 0;
    std::optional<std::uint64_t> lastReading_;
    std::deque<ScriptedKey> keys_;
};

}  // namespace semator
