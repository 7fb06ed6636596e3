#include "terminal/terminal_host.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/keys.h"
#include "base/shown_text.h"
#include "base/switches.h"
#include "terminal/terminal_signals.h"

namespace semator {

namespace {

// How long the rest of a key sequence may take before its first bytes count as keys of their own.
constexpr int kSequenceWaitMillis = 25;
// Input taken in at one look at the terminal, at most: a flood still leaves time for the game.
constexpr std::size_t kMostInputAtOnce = 1 << 16;

constexpr HostKey kCtrlC{kCtrlCKey, scan::kC};

}  // namespace

TerminalHost::TerminalHost(int argc, char** argv)
    : LiveHost(DayClock::FromSystem()),
      utf8_(TakeUtf8Locale()),
      colours_(ColourConventionsOfEnvironment()),
      standardOutputIsTerminal_(isatty(STDOUT_FILENO) == 1) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
    // Mouse reports take the terminal's own selection of text away: only when asked for.
    mouse_ = SwitchNumber(arguments_, "/MOUSE"_cp) != 0;
}

TerminalHost::~TerminalHost() { Close(); }

const TerminalHost::Device* TerminalHost::TerminalDevice() {
    if (!deviceChecked_) {
        deviceChecked_ = true;
        if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
            device_ = Device{STDIN_FILENO, STDOUT_FILENO, false};
        } else {
            // Redirected: the game still plays on the terminal of the process, if it has one.
            const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) device_ = Device{fd, fd, true};
        }
    }
    return device_ ? &*device_ : nullptr;
}

std::uint8_t TerminalHost::StartVideoMode() {
    const Device* device = TerminalDevice();
    if (device == nullptr) return 3;
    return !colours_.none && TerminalHasColour(device->out) ? 3 : 7;
}

void TerminalHost::Prepare() {
    if (!screen_.IsOpen()) {
        const Device* device = TerminalDevice();
        if (device == nullptr) throw TerminalEnded{1, "semator: the game needs a terminal, and this process has none"};
        // Reports are asked for only where a pointer answers them (not in a replay).
        screen_.ReportMouse(mouse_ && pointer);
        if (auto failure = screen_.Open(device->in, device->out, utf8_, colours_)) throw TerminalEnded{1, *failure};
        decoder_.emplace(keyboardLetters);
        decoder_->ReportPresses(mouse_ && pointer);
    }
    HoldWhileTooSmall();
}

void TerminalHost::Present() {
    if (adapter_ != nullptr) Check(screen_.Present(*adapter_, Font()));
}

void TerminalHost::Check(TerminalOutput::Sent sent) {
    if (sent == TerminalOutput::Sent::Gone) throw TerminalEnded{1, "semator: the terminal has gone away"};
}

void TerminalHost::SendMore() {
    Check(screen_.SendMore());
    // Everything is out: the terminal gets the screen as it is now.
    if (!screen_.Sending() && screen_.PresentOwed()) Present();
}

void TerminalHost::HoldWhileTooSmall() {
    if (screen_.Fits()) return;
    Present();
    while (!screen_.Fits()) Await(std::nullopt);
}

void TerminalHost::Await(std::optional<std::int64_t> deadline) {
    const Device* device = TerminalDevice();
    // The terminal taking more of a frame is watched while one waits for it.
    pollfd watched[3] = {{device->in, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLOUT, 0}};
    nfds_t count = 1;
    if (terminal_signals::WakeFd() >= 0) watched[count++].fd = terminal_signals::WakeFd();
    pollfd* sending = nullptr;
    if (screen_.Sending()) {
        sending = &watched[count++];
        sending->fd = screen_.SendFd();
    }
    timespec timeout{};
    if (deadline) {
        const std::int64_t left = *deadline - DayClock::SteadyNow();
        if (left > 0) timeout = {static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    }
    const int ready = ppoll(watched, count, deadline ? &timeout : nullptr, nullptr);
    if (ready > 0 && watched[0].revents != 0) ReadInput();
    if (ready > 0 && sending != nullptr && sending->revents != 0) SendMore();
    ServeEvents();
}

void TerminalHost::ReadInput() {
    const int in = TerminalDevice()->in;
    char bytes[4096];
    std::size_t taken = 0;
    for (;;) {
        const ssize_t n = read(in, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // A terminal in raw mode ends its input only when it has gone away.
        if (n <= 0) throw TerminalEnded{1, "semator: the terminal has gone away"};
        // In pieces the decoder can hold the keys of, however short they are.
        for (std::size_t at = 0; at < static_cast<std::size_t>(n); at += KeyDecoder::kMaxKeys) {
            const std::size_t size = std::min(KeyDecoder::kMaxKeys, static_cast<std::size_t>(n) - at);
            decoder_->Feed(std::string_view(bytes + at, size));
            while (auto input = decoder_->NextInput()) {
                // While the terminal is too small it shows a notice, not the station: a press
                // there points at nothing of the game.
                if (input->press && !screen_.Fits()) continue;
                Enqueue(*input);
            }
        }
        taken += static_cast<std::size_t>(n);
        // What else has come is taken in too, so that a flood of keys never turns into a backlog
        // the player has to wait through; part of a key sequence waits for its rest, or stands
        // alone.
        const bool undecided = decoder_->Undecided();
        if (!undecided && taken >= kMostInputAtOnce) break;
        pollfd more{in, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&more, 1, undecided ? kSequenceWaitMillis : 0);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            if (undecided) decoder_->Settle();
            break;
        }
    }
    while (auto input = decoder_->NextInput()) Enqueue(*input);
}

void TerminalHost::ShowOverBottomRow(const std::optional<BottomRowCells>& cells) {
    if (adapter_ != nullptr) screen_.ShowOverBottomRow(*adapter_, cells);
}

void TerminalHost::ServeEvents() {
    const terminal_signals::Events events = terminal_signals::TakeEvents();
    if (events.interrupt) Enqueue(kCtrlC);
    if (events.suspend) screen_.Suspend();
    if (events.resumed) screen_.Resumed();
    if (events.resize) screen_.Resized();
    if (events.suspend || events.resumed || events.resize) Present();
}

void TerminalHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    if (!standardOutputIsTerminal_) {
        WriteAll(STDOUT_FILENO, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else if (screen_.IsOpen()) {
        // Shown once the game has given the terminal back, on the normal screen.
        HoldOutput(bytes);
    } else {
        WriteAll(STDOUT_FILENO, ShownText(bytes, Font(), utf8_));
    }
}

std::optional<std::string> TerminalHost::Environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void TerminalHost::GiveTerminalBackNow() { terminal_signals::RestoreNow(); }

void TerminalHost::Close() {
    screen_.Close();
    if (const std::string held = TakeHeldOutput(); !held.empty()) {
        WriteAll(STDOUT_FILENO,
                 ShownText(std::span(reinterpret_cast<const std::uint8_t*>(held.data()), held.size()), Font(), utf8_));
    }
    if (device_ && device_->opened) close(device_->in);
    device_.reset();
    decoder_.reset();
}

void TerminalHost::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty() && outputError_ == 0) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Output that does not block (a shell may leave it so): wait until it takes more.
            pollfd writable{fd, POLLOUT, 0};
            while (poll(&writable, 1, -1) < 0 && errno == EINTR) {
            }
        } else {
            outputError_ = n < 0 ? errno : EIO;
        }
    }
}

int RunOnTerminal(TerminalHost& host, const std::function<int(Host&)>& program) {
    int code = 1;
    std::string message;
    try {
        code = program(host);
    } catch (const TerminalEnded& ended) {
        code = ended.exitCode;
        message = ended.message;
    }
    host.Close();
    // What was written to standard output and got nowhere is a failure, however the game ended.
    if (host.OutputError() != 0) {
        if (message.empty())
            message = std::string("semator: cannot write to standard output: ") + std::strerror(host.OutputError());
        if (code == 0) code = 1;
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", ShownText(message).c_str());
    return code;
}

}  // namespace semator
