#pragma once
// The host of the real game: the terminal of this process (through ncurses), the local time of
// day, the process's standard output, environment and arguments.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "host/live_host.h"
#include "terminal/terminal_conventions.h"
#include "terminal/terminal_screen.h"

namespace semator {

// Thrown by the terminal host when the game cannot go on: there is no terminal, or it went away.
struct TerminalEnded {
    int exitCode = 1;
    std::string message;  // one line for standard error
};

class TerminalHost : public LiveHost {
public:
    TerminalHost(int argc, char** argv);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override { return arguments_; }
    // 852 where the terminal can show its letters (a UTF-8 locale), 437 elsewhere.
    std::uint16_t CountryCodePage() override { return utf8_ ? 852 : 437; }
    // 7, the monochrome adapter, on a terminal without colour or with NO_COLOR.
    std::uint8_t StartVideoMode() override;

    // Under /MOUSE the terminal is asked for the presses of its mouse, where a pointer answers
    // them.
    bool Mouse() const { return mouse_; }
    // Gives the terminal back and writes the standard output held while the game was on it.
    void Close();
    // The error (errno) of the first write to standard output that failed; 0 for none.
    int OutputError() const { return outputError_; }
    // Gives the terminal back at once, from anywhere (async-signal-safe), for a way out that
    // cannot unwind.
    static void GiveTerminalBackNow();

protected:
    // Takes the terminal over at the first need of it, so that standard output alone needs none;
    // holds the game while the terminal is too small.
    void Prepare() override;
    void Present() override;
    // Waits for input, a signal or the deadline, and serves what came.
    void Await(std::optional<std::int64_t> deadline) override;
    void FontChanged() override { screen_.Invalidate(); }
    void ShowOverBottomRow(const std::optional<BottomRowCells>& cells) override;

private:
    struct Device {
        int in = -1;
        int out = -1;
        bool opened = false;  // /dev/tty, opened here
    };
    const Device* TerminalDevice();
    // While the terminal is too small, the game stands still: every call of the program waits
    // here, with the size notice shown, until the terminal fits again. Keys typed meanwhile wait.
    void HoldWhileTooSmall();
    // Ends the game when the terminal has gone away.
    void Check(TerminalOutput::Sent sent);
    // The terminal takes more: what waits for it, then a Present left undone meanwhile.
    void SendMore();
    void ReadInput();
    void ServeEvents();
    void WriteAll(int fd, std::string_view bytes);

    std::vector<std::string> arguments_;
    bool utf8_ = false;
    ColourConventions colours_;
    bool standardOutputIsTerminal_ = false;
    bool deviceChecked_ = false;
    std::optional<Device> device_;
    TerminalScreen screen_;
    std::optional<KeyDecoder> decoder_;
    bool mouse_ = false;
    int outputError_ = 0;
};

// Runs the program on the terminal host and gives the terminal back however it ends; returns
// the exit code.
int RunOnTerminal(TerminalHost& host, const std::function<int(Host&)>& program);

}  // namespace semator
