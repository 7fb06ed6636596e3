#pragma once
// The bytes for the terminal, sent without ever waiting for it. The screen library writes each
// frame into a file in memory; the frame goes to the terminal as fast as the terminal takes it, so
// a terminal that stops reading (a stalled link, a paused window) never stops the game.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace semator {

class TerminalOutput {
public:
    enum class Sent {
        All,   // nothing is left to send
        Some,  // the terminal takes no more for now: the rest waits for it
        Gone,  // the terminal has gone away
    };

    TerminalOutput() = default;
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;
    ~TerminalOutput() { Close(); }

    // Ready to send to the terminal on fd; on failure the reason, for one line of standard error.
    std::optional<std::string> Open(int terminalFd);
    void Close();

    // Where the screen library writes what it sends (a file in memory).
    int ComposeFd() const { return composeFd_; }
    // What to watch for the terminal taking more, and its file status flags as they were at Open.
    int SendFd() const { return sendFd_; }
    int SendFlags() const { return sendFlags_; }

    // Takes what the screen library has written since the last time into the bytes to send.
    void Collect();
    // Bytes of our own to send after what has been collected.
    void Append(std::string_view bytes) { pending_.append(bytes); }
    // Sends what the terminal takes now.
    Sent Send();
    // Whether bytes wait for the terminal.
    bool Pending() const { return sentUpTo_ < pending_.size(); }
    // Sends everything, waiting for the terminal as long as it takes (an ending signal still ends
    // the program); gives up only when the terminal has gone away.
    void Drain();

private:
    int composeFd_ = -1;
    int sendFd_ = -1;
    bool ownDescription_ = false;  // sendFd_ was opened here, without blocking
    int sendFlags_ = 0;
    std::string pending_;
    std::size_t sentUpTo_ = 0;
};

// The reason of a failure to set up the terminal, with the system's words for errno.
std::string SetUpFailure(int error);

}  // namespace semator
