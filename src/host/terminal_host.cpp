#include "host/terminal_host.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/terminal_signals.h"

namespace semator {

namespace {

// How long the rest of a key sequence may take before its first bytes count as keys of their own.
constexpr int kSequenceWaitMillis = 25;
// Input taken in at one look at the terminal, at most: a flood still leaves time for the game.
constexpr std::size_t kMostInputAtOnce = 1 << 16;
// Standard output held while the game is on the screen, at most.
constexpr std::size_t kMaxHeldOutput = 1 << 16;

constexpr HostKey kCtrlC{3, 0x2E};
// Readings of the clock within one hundredth, after the first, that do not wait for the next.
constexpr unsigned kFreeRepeatedReadings = 4;
// The longest wait of the program, in hundredths: 65,535 and the reading after them.
constexpr std::uint32_t kLongestIdle = 65'536;

}  // namespace

TerminalHost::TerminalHost(int argc, char** argv)
    : utf8_(TakeUtf8Locale()),
      colours_(ColourConventionsOfEnvironment()),
      standardOutputIsTerminal_(isatty(STDOUT_FILENO) == 1), clock_(DayClock::FromSystem()) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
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

void TerminalHost::EnsureScreen() {
    if (screen_.IsOpen()) return;
    const Device* device = TerminalDevice();
    if (device == nullptr) throw TerminalEnded{1, "semator: the game needs a terminal, and this process has none"};
    if (auto failure = screen_.Open(device->in, device->out, utf8_, colours_)) throw TerminalEnded{1, *failure};
    decoder_.emplace(keyboardLetters);
}

const AdapterFont& TerminalHost::Font() {
    std::optional<PolishLetterCodes> letters = fontLetters ? fontLetters() : std::nullopt;
    if (!font_ || font_->Letters() != letters) {
        font_.emplace(letters);
        screen_.Invalidate();
    }
    return *font_;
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

std::uint32_t TerminalHost::ReadClock() {
    EnsureScreen();
    std::uint64_t step = clock_.StepsAt(DayClock::SteadyNow());
    // A few readings may share a hundredth: one step of the game reads the clock up to three
    // times, and each of them waiting for the next hundredth would make every tick longer. More
    // readings than that mean the program polls the clock.
    const bool atWork = std::exchange(keysWaitInProgram_, false) || !keys_.empty();
    if (lastStep_ && step <= *lastStep_ && ++repeatedReadings_ > kFreeRepeatedReadings && !atWork) {
        // The program waits on the clock: show the screen and sleep until the next hundredth,
        // or until a key comes.
        Present();
        const std::int64_t next = clock_.StartOfStep(*lastStep_ + 1);
        const std::uint64_t keysBefore = keysArrived_;
        while (DayClock::SteadyNow() < next && keysArrived_ == keysBefore) Await(next);
        step = clock_.StepsAt(DayClock::SteadyNow());
    }
    if (!lastStep_ || step > *lastStep_) repeatedReadings_ = 0;
    lastStep_ = step;
    return clock_.TimeOfDay(step);
}

void TerminalHost::IdleUntil(std::uint32_t timeOfDay) {
    EnsureScreen();
    if (!lastStep_ || !keys_.empty()) return;
    // Hundredths from the last reading to that time, across midnight. A time already reached,
    // or further ahead than any wait of the program, is no reason to sleep.
    const std::uint32_t ahead = (timeOfDay + kHundredthsPerDay - clock_.TimeOfDay(*lastStep_)) % kHundredthsPerDay;
    if (ahead == 0 || ahead > kLongestIdle) return;
    Present();
    const std::int64_t deadline = clock_.StartOfStep(*lastStep_ + ahead);
    const std::uint64_t keysBefore = keysArrived_;
    while (DayClock::SteadyNow() < deadline && keysArrived_ == keysBefore) Await(deadline);
}

std::optional<HostKey> TerminalHost::PollKey() {
    EnsureScreen();
    if (keys_.empty()) Await(0);
    if (keys_.empty()) return std::nullopt;
    const HostKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalHost::WaitForKey() {
    EnsureScreen();
    Await(0);
    while (keys_.empty()) {
        Present();
        Await(std::nullopt);
    }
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
            while (auto key = decoder_->Next()) Enqueue(*key);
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
    while (auto key = decoder_->Next()) Enqueue(*key);
}

void TerminalHost::ServeEvents() {
    const terminal_signals::Events events = terminal_signals::TakeEvents();
    if (events.interrupt) Enqueue(kCtrlC);
    if (events.suspend) screen_.Suspend();
    if (events.resumed) screen_.Resumed();
    if (events.resize) screen_.Resized();
    if (events.suspend || events.resumed || events.resize) Present();
}

void TerminalHost::Enqueue(HostKey key) {
    // A full queue gives up its oldest key: after a flood the keys typed last are the ones served,
    // and the next key the player types is never lost.
    if (keys_.size() >= KeyDecoder::kMaxKeys) keys_.pop_front();
    keys_.push_back(key);
    ++keysArrived_;
}

void TerminalHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    if (!standardOutputIsTerminal_) {
        WriteAll(STDOUT_FILENO, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else if (screen_.IsOpen()) {
        // Shown once the game has given the terminal back, on the normal screen.
        const std::size_t room = kMaxHeldOutput - std::min(kMaxHeldOutput, heldOutput_.size());
        heldOutput_.append(reinterpret_cast<const char*>(bytes.data()), std::min(room, bytes.size()));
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
    if (!heldOutput_.empty()) {
        const std::string held = std::move(heldOutput_);
        heldOutput_.clear();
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
        if (message.empty()) message = std::string("semator: cannot write to standard output: ") + std::strerror(host.OutputError());
        if (code == 0) code = 1;
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return code;
}

}  // namespace semator
