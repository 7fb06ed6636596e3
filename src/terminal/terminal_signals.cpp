#include "terminal/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace semator::terminal_signals {

namespace {

constexpr std::array<int, 4> kEventSignals = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};

// Whether the default action of the signal ends the process (with or without a core): every one
// of them, the real-time signals included, must give the terminal back first.
bool EndsByDefault(int sig) {
    if (sig >= SIGRTMIN && sig <= SIGRTMAX) return true;
    switch (sig) {
        case SIGHUP:
        case SIGQUIT:
        case SIGILL:
        case SIGTRAP:
        case SIGABRT:
        case SIGBUS:
        case SIGFPE:
        case SIGUSR1:
        case SIGSEGV:
        case SIGUSR2:
        case SIGPIPE:
        case SIGALRM:
        case SIGTERM:
        case SIGXCPU:
        case SIGXFSZ:
        case SIGVTALRM:
        case SIGPROF:
        case SIGIO:
        case SIGSYS:
#ifdef SIGSTKFLT
        case SIGSTKFLT:
#endif
#ifdef SIGPWR
        case SIGPWR:
#endif
            return true;
        default: return false;
    }
}

// Everything the handlers touch is fixed in advance: they only read it.
int screenFd = -1;
int screenFlags = 0;
int keyboardFd = -1;
char resetBytes[1024];
std::size_t resetLength = 0;
termios shellModes{};
volatile sig_atomic_t active = 0;

volatile sig_atomic_t interrupted = 0, resized = 0, suspended = 0, resumed = 0;
int wakePipe[2] = {-1, -1};

struct sigaction previous[NSIG];
bool caught[NSIG] = {};

// The signals below SIGRTMIN (32 and 33 on Linux) are the C library's own, for its threads: its
// sigaction refuses them, but their default action ends the process all the same. This program
// starts no threads, so they are caught as the kernel allows, with the action the library gave
// the other ending signals (its way back from a handler included). Only where the kernel's form of
// an action is known.
#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
#define SEMATOR_CATCHES_LIBRARY_SIGNALS 1
struct KernelAction {
    void* handler;
    unsigned long flags;
    void* restorer;
    unsigned long mask;  // the kernel's set of 64 signals
};
constexpr int kFirstLibrarySignal = 32;
constexpr int kLibrarySignals = 2;
KernelAction previousOfLibrary[kLibrarySignals];
bool caughtOfLibrary[kLibrarySignals] = {};

bool IsLibrarySignal(int sig) { return sig >= kFirstLibrarySignal && sig < kFirstLibrarySignal + kLibrarySignals; }

bool KernelSigaction(int sig, const KernelAction* action, KernelAction* before) {
    return syscall(SYS_rt_sigaction, sig, action, before, sizeof(unsigned long)) == 0;
}
#else
bool IsLibrarySignal(int) { return false; }
#endif

// Back to the action before Install.
void RestorePrevious(int sig) {
#ifdef SEMATOR_CATCHES_LIBRARY_SIGNALS
    if (IsLibrarySignal(sig)) {
        KernelSigaction(sig, &previousOfLibrary[sig - kFirstLibrarySignal], nullptr);
        return;
    }
#endif
    sigaction(sig, &previous[sig], nullptr);
}

void Wake() {
    const int saved = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

void OnEvent(int sig) {
    switch (sig) {
        case SIGINT: interrupted = 1; break;
        case SIGWINCH: resized = 1; break;
        case SIGTSTP: suspended = 1; break;
        case SIGCONT: resumed = 1; break;
        default: break;
    }
    Wake();
}

// The faults that happen again when the handler returns to the instruction that caused them.
bool IsFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

void OnEnding(int sig, siginfo_t* info, void*) {
    RestoreNow();
    RestorePrevious(sig);
    // A real fault happens again when the handler returns, now with the earlier handling; any
    // other signal is sent again (the library's own by kill, which its raise refuses them).
    if (IsFault(sig) && info != nullptr && info->si_code > 0) return;
    if (IsLibrarySignal(sig))
        kill(getpid(), sig);
    else
        raise(sig);
}

void Catch(int sig, struct sigaction& action) {
    struct sigaction before {};
    sigaction(sig, nullptr, &before);
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    if (before.sa_handler == SIG_IGN && (before.sa_flags & SA_SIGINFO) == 0) return;
    previous[sig] = before;
    caught[sig] = true;
    sigaction(sig, &action, nullptr);
}

void AtExit() { RestoreNow(); }

// Catches the library's own signals with the action `like` has, where the kernel allows it.
void CatchLibrarySignals([[maybe_unused]] int like) {
#ifdef SEMATOR_CATCHES_LIBRARY_SIGNALS
    KernelAction ending{};
    if (!KernelSigaction(like, nullptr, &ending)) return;
    for (int i = 0; i < kLibrarySignals; ++i) {
        const int sig = kFirstLibrarySignal + i;
        ending.mask |= 1UL << (sig - 1);
    }
    for (int i = 0; i < kLibrarySignals; ++i) {
        const int sig = kFirstLibrarySignal + i;
        KernelAction before{};
        if (!KernelSigaction(sig, nullptr, &before)) continue;
        // Ignored when the program started, or taken by the library: left as it is.
        if (before.handler != reinterpret_cast<void*>(SIG_DFL)) continue;  // NOLINT(performance-no-int-to-ptr)
        previousOfLibrary[i] = before;
        caughtOfLibrary[i] = KernelSigaction(sig, &ending, nullptr);
    }
#endif
}

void UncatchLibrarySignals() {
#ifdef SEMATOR_CATCHES_LIBRARY_SIGNALS
    for (int i = 0; i < kLibrarySignals; ++i) {
        if (caughtOfLibrary[i]) KernelSigaction(kFirstLibrarySignal + i, &previousOfLibrary[i], nullptr);
        caughtOfLibrary[i] = false;
    }
#endif
}

void ClearEvents() {
    interrupted = 0;
    resized = 0;
    suspended = 0;
    resumed = 0;
}

}  // namespace

void RestoreNow() {
    if (!active) return;
    active = 0;
    // A terminal that does not read gets what it takes at once, and no more.
    fcntl(screenFd, F_SETFL, screenFlags | O_NONBLOCK);
    std::size_t done = 0;
    while (done < resetLength) {
        const ssize_t n = write(screenFd, resetBytes + done, resetLength - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    fcntl(screenFd, F_SETFL, screenFlags);
    tcsetattr(keyboardFd, TCSANOW, &shellModes);
}

void SetReset(std::string_view reset) {
    // No handler may see half of it.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    resetLength = reset.size() < sizeof resetBytes ? reset.size() : sizeof resetBytes;
    std::memcpy(resetBytes, reset.data(), resetLength);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Install(int screen, int flags, int keyboard, const termios& modes) {
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(AtExit);
        atExitRegistered = true;
    }
    // Cancel any sequence under way, plain rendition, cursor shown, normal screen.
    SetReset("\x18\x1b[0m\x1b[?25h\x1b[?1049l");
    screenFd = screen;
    screenFlags = flags;
    keyboardFd = keyboard;
    shellModes = modes;
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    ClearEvents();
    active = 1;

    struct sigaction ending {};
    ending.sa_sigaction = OnEnding;
    ending.sa_flags = SA_SIGINFO;
    sigfillset(&ending.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (EndsByDefault(sig)) Catch(sig, ending);
    }
    for (int sig = 1; sig < NSIG; ++sig) {
        if (caught[sig] && EndsByDefault(sig)) {
            CatchLibrarySignals(sig);
            break;
        }
    }

    struct sigaction event {};
    event.sa_handler = OnEvent;
    event.sa_flags = SA_RESTART;
    sigemptyset(&event.sa_mask);
    for (int sig : kEventSignals) Catch(sig, event);
}

void Uninstall() {
    UncatchLibrarySignals();
    for (int sig = 1; sig < NSIG; ++sig) {
        if (caught[sig]) sigaction(sig, &previous[sig], nullptr);
        caught[sig] = false;
    }
    active = 0;
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

int WakeFd() { return wakePipe[0]; }

Events TakeEvents() {
    if (wakePipe[0] >= 0) {
        char drain[64];
        while (read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    Events e;
    e.interrupt = interrupted != 0;
    e.resize = resized != 0;
    e.suspend = suspended != 0;
    e.resumed = resumed != 0;
    ClearEvents();
    return e;
}

void StopSelf() {
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    kill(getpid(), SIGTSTP);
    // Here the process has been continued.
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace semator::terminal_signals
