/*
 * Runs a program on a pseudo-terminal and plays the terminal's part for it. The constructor forks
 * the program onto the slave side; what it writes comes back through Read, which feeds the screen
 * and types the screen's replies back. No thread reads in the background, so the screen moves on
 * only when Read runs, as it does in Paste and the waiting methods. The argument and environment
 * arrays are built before the fork by ExecVectors, which piped runs use too.
 */
#include "pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX has programs declare it

namespace semator::e2e {

namespace {

ExitStatus StatusOf(int status) {
    ExitStatus s;
    if (WIFEXITED(status)) {
        s.exited = true;
        s.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        s.signalled = true;
        s.signal = WTERMSIG(status);
    }
    return s;
}

// Empty until ScratchFolder first makes the folder, then the same for the whole test process.
std::string scratchFolder;
void RemoveScratchFolder() {
    // With an error code remove_all reports failure without throwing; an exception leaving an
    // atexit handler would end the process abnormally.
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

const std::string& ScratchFolder() {
    if (scratchFolder.empty()) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char name[] = "/tmp/semator-e2e-XXXXXX";
        if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
        scratchFolder = name;
        std::atexit(RemoveScratchFolder);
    }
    return scratchFolder;
}

std::vector<std::string> EnvironmentOf(const ProgramRun& run) {
    // The program's files go to the tests' own folders unless a run says where; of two changes
    // to one variable the later holds.
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
        {"XDG_STATE_HOME", ScratchFolder() + "/state"}, {"XDG_DATA_HOME", ScratchFolder() + "/data"}};
    for (const auto& change : run.environment) {
        auto same =
            std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == change.first; });
        if (same != changes.end())
            same->second = change.second;
        else
            changes.push_back(change);
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& change : changes) replaced = replaced || change.first == name;
        // An inherited variable goes if any change names it. A change without a value adds nothing
        // below, so {"PL", nullopt} leaves PL unset.
        if (!replaced) environment.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value) environment.push_back(name + "=" + *value);
    }
    return environment;
}

ExecVectors::ExecVectors(const ProgramRun& run) : environment_(EnvironmentOf(run)) {
    arguments_.push_back(run.program);
    arguments_.insert(arguments_.end(), run.arguments.begin(), run.arguments.end());
    // The pointers lead into the strings themselves, so they are taken only once arguments_ is
    // complete: growing the vector later could move the strings.
    for (std::string& a : arguments_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    for (std::string& e : environment_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
}

// Runs in the forked child and returns only on failure, with errno left for the caller's perror.
void ExecVectors::Exec(const ProgramRun& run) {
    if (run.standardOutput) {
        const int fd = open(run.standardOutput->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return;
        close(fd);
    }
    for (const auto& [resource, limit] : run.limits) {
        // Soft and hard limit are set alike, so an unprivileged program cannot raise its own
        // again.
        const rlimit both{limit, limit};
        if (setrlimit(resource, &both) != 0) return;
    }
    execve(run.program.c_str(), argv_.data(), envp_.data());
}

PtySession::PtySession(const ProgramRun& run) : screen_(run.rows, run.columns) {
    winsize size{};
    // The size the program is told may differ from that of the screen that interprets its output.
    const auto [rows, columns] = run.reportedSize.value_or(std::make_pair(run.rows, run.columns));
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Taken before the program can change anything, for comparison with ModesNow.
    tcgetattr(slave_, &before_);

    ExecVectors exec(run);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setsid();
        // Only a session leader without a controlling terminal can take one, hence setsid first.
        // With it, hang-ups and size changes reach the program as signals.
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        dup2(slave_, STDERR_FILENO);
        close(master_);
        // A slave numbered 0 to 2 is itself one of the standard streams and must stay open.
        if (slave_ > STDERR_FILENO) close(slave_);
        // A blocked or ignored signal stays so across execve. RunPiped ignores SIGPIPE in the test
        // process, for one, and the program should not inherit that.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP}) signal(sig, SIG_DFL);
        signal(SIGHUP, run.ignoreHangUp ? SIG_IGN : SIG_DFL);
        exec.Exec(run);
        std::perror("execve");
        _exit(127);
    }
    // Read empties the master until a read fails; on a blocking descriptor that last read would
    // hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    // Once exit_ is set the process has been reaped and its number may belong to another, so it is
    // not signalled.
    if (pid_ > 0 && !exit_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void PtySession::Type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Unlike Type, reads output whenever the input queue is full, so that a program blocked on writing
// can get back to reading. False if patience runs out or the write fails; part of the bytes may
// have gone in by then.
bool PtySession::Paste(std::string_view bytes, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (std::chrono::steady_clock::now() >= end) return false;
        Read(1ms);
    }
    return true;
}

void PtySession::Read(std::chrono::milliseconds wait) {
    if (master_ < 0) return;
    if (!reading_) {
        // While reading is off the output stays in the pty, and a program that writes enough
        // blocks, as on a stopped terminal.
        std::this_thread::sleep_for(wait);
        return;
    }
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return;
    char bytes[4096];
    for (;;) {
        const ssize_t n = read(master_, bytes, sizeof bytes);
        if (n <= 0) break;
        output_.append(bytes, static_cast<std::size_t>(n));
        screen_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        if (onOutput) onOutput(std::string_view(bytes, static_cast<std::size_t>(n)));
    }
    // Queries the program sent are answered only after all waiting output has been fed to the
    // screen.
    const std::string replies = screen_.TakeReplies();
    if (!replies.empty()) Type(replies);
}

// The test sees the screen after each batch of output, so a state overwritten within one batch can
// go unseen. Even with no patience it is tried once.
bool PtySession::WaitFor(const std::function<bool(const VirtualTerminal&)>& test, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        Read(0ms);
        if (test(screen_)) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        Read(20ms);
    }
}

bool PtySession::WaitForText(std::string_view utf8, std::chrono::milliseconds patience) {
    return WaitFor([utf8](const VirtualTerminal& t) { return t.Contains(utf8); }, patience);
}

void PtySession::Resize(int rows, int columns) {
    ReportSize(rows, columns);
    // Only Read feeds the screen, so no output is interpreted between the two size changes.
    screen_.Resize(rows, columns);
}

void PtySession::ReportSize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The terminal tells the program with SIGWINCH.
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int sig) {
    if (pid_ > 0 && !exit_) kill(pid_, sig);
}

// The child closed its own copy of the master, so closing this one hangs up the line and the
// kernel sends SIGHUP to the session leader. The -1 tells Read, WaitForExit and the destructor
// that the descriptor is gone.
void PtySession::HangUp() {
    close(master_);
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

std::optional<ExitStatus> PtySession::WaitForExit(std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    // exit_ keeps the status, so a later call returns it without waiting for a process already
    // reaped. After a timeout the program still runs and may be waited for again.
    while (!exit_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exit_ = StatusOf(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        if (master_ >= 0) {
            // Reading while waiting matters: a program blocked on its last output would never
            // exit.
            Read(10ms);
        } else {
            usleep(10'000);
        }
    }
    // Collects what was written between the last read and the exit.
    Read(0ms);
    return exit_;
}

termios PtySession::ModesNow() const {
    termios now{};
    tcgetattr(slave_ >= 0 ? slave_ : master_, &now);
    return now;
}

// Modes as hexadecimal text, so that a failed comparison prints both sides. The speed fields and
// the line discipline are left out.
std::string SttyText(const termios& modes) {
    char text[512];
    int at = std::snprintf(text, sizeof text, "%x:%x:%x:%x", static_cast<unsigned>(modes.c_iflag),
                           static_cast<unsigned>(modes.c_oflag), static_cast<unsigned>(modes.c_cflag),
                           static_cast<unsigned>(modes.c_lflag));
    // snprintf returns the length it wanted, which may pass the buffer's end; the check on at
    // stops the loop before the remaining size could wrap around.
    for (std::size_t i = 0; i < NCCS && at > 0 && at < static_cast<int>(sizeof text); ++i) {
        at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), ":%x",
                            static_cast<unsigned>(modes.c_cc[i]));
    }
    return text;
}

}  // namespace semator::e2e
