#pragma once
// The host of the real game: the terminal of this process (through ncurses), the local time of
// day, the process's standard output, environment and arguments.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/adapter_font.h"
#include "host/day_clock.h"
#include "host/host.h"
#include "host/key_decoder.h"
#include "host/terminal_conventions.h"
#include "host/terminal_screen.h"

namespace semator {

// Thrown by the terminal host when the game cannot go on: there is no terminal, or it went away.
struct TerminalEnded {
    int exitCode = 1;
    std::string message;  // one line for standard error
};

class TerminalHost : public Host {
public:
    TerminalHost(int argc, char** argv);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    std::uint32_t ReadClock() override;
    // Presents the screen and sleeps until that time of day or until a key comes.
    void IdleUntil(std::uint32_t timeOfDay) override;
    void KeysWaitInProgram() override { keysWaitInProgram_ = true; }
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override { return arguments_; }
    // 852 where the terminal can show its letters (a UTF-8 locale), 437 elsewhere.
    std::uint16_t CountryCodePage() override { return utf8_ ? 852 : 437; }
    // 7, the monochrome adapter, on a terminal without colour or with NO_COLOR.
    std::uint8_t StartVideoMode() override;

    // Gives the terminal back and writes the standard output held while the game was on it.
    void Close();
    // The error (errno) of the first write to standard output that failed; 0 for none.
    int OutputError() const { return outputError_; }
    // Gives the terminal back at once, from anywhere (async-signal-safe), for a way out that
    // cannot unwind.
    static void GiveTerminalBackNow();

    // Where the display code page keeps the Polish letters (none: plain code page 437).
    std::function<std::optional<PolishLetterCodes>()> fontLetters;
    // The codes a typed Polish letter is delivered as.
    PolishLetterCodes keyboardLetters{};

private:
    struct Device {
        int in = -1;
        int out = -1;
        bool opened = false;  // /dev/tty, opened here
    };
    const Device* TerminalDevice();
    // Takes the terminal over at the first need of it, so that standard output alone needs none.
    void EnsureScreen();
    const AdapterFont& Font();
    void Present();
    // Ends the game when the terminal has gone away.
    void Check(TerminalOutput::Sent sent);
    // The terminal takes more: what waits for it, then a Present left undone meanwhile.
    void SendMore();
    // Waits for input, a signal or the deadline (steady nanoseconds; none waits for ever), and
    // serves what came. A deadline already past only looks.
    void Await(std::optional<std::int64_t> deadline);
    void ReadInput();
    void ServeEvents();
    void Enqueue(HostKey key);
    void WriteAll(int fd, std::string_view bytes);

    std::vector<std::string> arguments_;
    bool utf8_ = false;
    ColourConventions colours_;
    bool standardOutputIsTerminal_ = false;
    bool deviceChecked_ = false;
    std::optional<Device> device_;
    TerminalScreen screen_;
    std::optional<AdapterFont> font_;
    std::optional<KeyDecoder> decoder_;
    std::deque<HostKey> keys_;
    std::uint64_t keysArrived_ = 0;
    DayClock clock_;
    std::optional<std::uint64_t> lastStep_;
    unsigned repeatedReadings_ = 0;  // readings of lastStep_ after the first
    bool keysWaitInProgram_ = false;  // until the next reading of the clock
    std::string heldOutput_;
    int outputError_ = 0;
};

// Runs the program on the terminal host and gives the terminal back however it ends; returns
// the exit code.
int RunOnTerminal(TerminalHost& host, const std::function<int(Host&)>& program);

}  // namespace semator
