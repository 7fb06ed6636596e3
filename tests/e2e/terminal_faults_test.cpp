// The real game in a pseudo-terminal, interrupted by signals and by the terminal going away while
// it plays, while an operation code is typed and while the delay report is shown: every way it
// ends or stops gives the terminal back exactly as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"

namespace semator::e2e {
namespace {

using namespace std::chrono_literals;

ProgramRun Game() {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt}, {"PL", std::nullopt},
                       {"NO_COLOR", std::nullopt}, {"COLORTERM", std::nullopt}};
    return run;
}

// The game as the foreground job of a shell, where the stop key stops it.
ProgramRun GameAsJob() {
    ProgramRun run = Game();
    run.program = SEMATOR_FOREGROUND_JOB;
    run.arguments = {SEMATOR_PROGRAM};
    return run;
}

constexpr const char* kMainScreen = "przez Szczawne";

// A moment of the game, reached by keys from the start and known by a text on the screen.
struct Moment {
    const char* what;
    std::string keys;
    std::string shown;
};

const Moment kPlay{"during play", "", kMainScreen};
const Moment kCodeEntry{"during the operation-code entry", " ZR", "Podaj kod operacji:"};
const Moment kDelayReport{"during the delay report", "d", "Czas opóźnienia w minutach."};
const Moment kMoments[] = {kPlay, kCodeEntry, kDelayReport};

// Starts the game and brings it to the moment.
void Reach(PtySession& session, const Moment& moment) {
    ASSERT_TRUE(session.WaitForText(kMainScreen)) << session.Screen().Text();
    session.Type(moment.keys);
    ASSERT_TRUE(session.WaitForText(moment.shown)) << session.Screen().Text();
}

// From the moment back to play: Esc ends the code entry and closes the report.
void BackToPlay(PtySession& session, const Moment& moment) {
    if (moment.keys.empty()) return;
    session.Type("\x1b");
    ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& t) {
        return !t.Contains(moment.shown) && t.Contains(kMainScreen);
    })) << session.Screen().Text();
}

// Quits by the quit question and the summary; the program ends with 0.
void QuitAndExpectZero(PtySession& session) {
    session.Type("q");
    ASSERT_TRUE(session.WaitForText("Zakończyć grę? [yn]")) << session.Screen().Text();
    session.Type("y");
    ASSERT_TRUE(session.WaitForText("Opóźnienie ogółem")) << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited && status->code == 0) << "code " << status->code << " signal " << status->signal;
}

bool KilledBy(const ExitStatus& s, int sig) { return s.signalled && s.signal == sig; }

// The terminal as the shell had it: the same modes, the normal screen, the cursor shown.
void ExpectTerminalBack(const PtySession& session) {
    EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
    EXPECT_FALSE(session.Screen().AlternateScreen());
    EXPECT_TRUE(session.Screen().CursorVisible());
}

// The fields of /proc/PID/stat after the command name, from the state on.
std::vector<std::string> StatFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::vector<std::string> fields;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

// R running, S sleeping, T stopped.
char ProcessState(pid_t pid) {
    const auto fields = StatFields(pid);
    return fields.empty() ? '?' : fields[0][0];
}

// The processor time the process has used, in clock ticks (user and system).
long ProcessorTicks(pid_t pid) {
    const auto fields = StatFields(pid);
    return fields.size() < 13 ? 0 : std::stol(fields[11]) + std::stol(fields[12]);
}

bool WaitForState(pid_t pid, char state) {
    for (int i = 0; i < 500; ++i) {
        if (ProcessState(pid) == state) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The one child of the process: the game under the foreground job.
pid_t ChildOf(pid_t parent) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
        pid_t child = 0;
        if (children >> child) return child;
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// Every signal whose default action ends the process, the real-time ones included.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1,
                                SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM,
                                SIGPROF, SIGIO,   SIGSYS,  SIGPWR,  SIGSTKFLT};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
    return signals;
}

std::string SignalName(int sig) {
    if (sig >= SIGRTMIN && sig <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(sig - SIGRTMIN);
    const char* name = sigabbrev_np(sig);
    return name != nullptr ? std::string("SIG") + name : std::to_string(sig);
}

// Killed by the signal; under a sanitizer, whose own handler reports these crashes and exits, a
// non-zero exit will do.
bool EndedBy(const ExitStatus& s, int sig) {
    const bool sanitizerReports = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE;
    return KilledBy(s, sig) || (sanitizerReports && s.exited && s.code != 0);
}

TEST(TerminalFaults, EndingSignalsGiveTheTerminalBackAtEveryMoment) {
    for (const Moment& moment : kMoments) {
        for (int sig : EndingSignals()) {
            SCOPED_TRACE(SignalName(sig) + " " + moment.what);
            PtySession session(Game());
            Reach(session, moment);
            session.Signal(sig);
            const auto status = session.WaitForExit();
            ASSERT_TRUE(status) << "still running";
            EXPECT_TRUE(EndedBy(*status, sig))
                << "exited " << status->exited << " code " << status->code << " signal " << status->signal;
            ExpectTerminalBack(session);
        }
    }
}

// SIGINT is the break key, Ctrl-C. The code entry and the report read their keys without the
// break test, as DOS did: there it is a key like any other (the entry ignores it, the report
// closes on it), and the game goes on to end by the break key later.
TEST(TerminalFaults, SigintWhileACommandWaitsIsAKeyAndTheGameGoesOn) {
    for (const Moment& moment : {kCodeEntry, kDelayReport}) {
        SCOPED_TRACE(moment.what);
        PtySession session(Game());
        Reach(session, moment);
        session.Signal(SIGINT);
        if (moment.keys == kDelayReport.keys) {
            EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains(kMainScreen); }))
                << session.Screen().Text();
        } else {
            // A key typed after the signal is echoed once the signal's key has been read too.
            session.Type("X");
            EXPECT_TRUE(session.WaitForText("Podaj kod operacji: ZRX_")) << session.Screen().Text();
            BackToPlay(session, moment);
        }
        session.Type("\x03");
        ASSERT_TRUE(session.WaitForText("Opóźnienie ogółem")) << session.Screen().Text();
        session.Type("x");
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited && status->code == 0);
        ExpectTerminalBack(session);
    }
}

struct Stop {
    const char* what;
    std::function<void(PtySession&, pid_t game)> stop;
};

TEST(TerminalFaults, StoppedTheGameGivesTheTerminalBackAndContinuesWhereItWas) {
    const Stop stops[] = {
        {"the stop key", [](PtySession& s, pid_t) { s.Type("\x1a"); }},
        {"SIGTSTP", [](PtySession&, pid_t game) { kill(game, SIGTSTP); }},
    };
    for (const Stop& stop : stops) {
        for (const Moment& moment : kMoments) {
            SCOPED_TRACE(std::string(stop.what) + " " + moment.what);
            PtySession session(GameAsJob());
            Reach(session, moment);
            const pid_t game = ChildOf(session.Pid());
            ASSERT_NE(game, 0);
            stop.stop(session, game);
            ASSERT_TRUE(WaitForState(game, 'T')) << "not stopped";
            EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return !t.AlternateScreen(); }));
            ExpectTerminalBack(session);
            // As the shell's fg: the terminal goes back to the game, which continues.
            session.Signal(SIGCONT);
            EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) {
                return t.AlternateScreen() && !t.CursorVisible() && t.Contains(moment.shown);
            })) << session.Screen().Text();
            BackToPlay(session, moment);
            QuitAndExpectZero(session);
            ExpectTerminalBack(session);
        }
    }
}

TEST(TerminalFaults, ClosingTheTerminalEndsTheGameWithinASecondWithoutSpinning) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.what);
        PtySession session(Game());
        Reach(session, moment);
        // Waiting for the next tick or for a key costs next to nothing.
        const long before = ProcessorTicks(session.Pid());
        std::this_thread::sleep_for(1s);
        EXPECT_LT(ProcessorTicks(session.Pid()) - before, sysconf(_SC_CLK_TCK) / 4);
        session.HangUp();
        const auto status = session.WaitForExit(1s);
        ASSERT_TRUE(status) << "still running a second after the terminal went away";
        EXPECT_TRUE(KilledBy(*status, SIGHUP) || (status->exited && status->code != 0))
            << "exited " << status->exited << " code " << status->code << " signal " << status->signal;
    }
}

constexpr const char* kReportShown = "Czas opóźnienia w minutach.";

bool ReportShown(const VirtualTerminal& t) { return t.Contains(kReportShown); }

// At the slowest speed only the first cell of the gauge is bright.
bool AtTheSlowestSpeed(const VirtualTerminal& t) {
    return t.CellAt(68, 2).foreground != t.CellAt(69, 2).foreground &&
           t.CellAt(69, 2).foreground == t.CellAt(79, 2).foreground;
}

// Keys waiting in the keyboard buffer are served one after the other, none of them waiting for
// the end of a tick: at the slowest speed a tick lasts a second, and a burst served a few keys a
// tick would take more than four.
TEST(TerminalFaults, KeysTypedInABurstAreServedAtOnce) {
    PtySession session(Game());
    Reach(session, kPlay);
    session.Type("-----");
    ASSERT_TRUE(session.WaitFor(AtTheSlowestSpeed)) << session.Screen().RowText(2);
    for (int burst = 0; burst < 3; ++burst) {
        SCOPED_TRACE("burst " + std::to_string(burst + 1));
        session.Type(std::string(13, 'x') + "d");
        EXPECT_TRUE(session.WaitFor(ReportShown, 2s)) << session.Screen().Text();
        session.Type("x");
        ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return !ReportShown(t); }));
    }
}

// A flood of keys (a paste of a megabyte, a key held down) is taken in as fast as it comes, the
// oldest keys beyond the buffer dropped, so the game answers the next key soon after it, even at
// the slowest speed.
TEST(TerminalFaults, AfterAFloodOfKeysTheNextKeyIsServedAtOnce) {
    PtySession session(Game());
    Reach(session, kPlay);
    session.Type("-----");
    ASSERT_TRUE(session.WaitFor(AtTheSlowestSpeed)) << session.Screen().RowText(2);
    // The key right after the flood, before the game has taken in the rest of it.
    ASSERT_TRUE(session.Paste(std::string(1 << 20, 'x') + "d", 60s)) << "the flood was not taken in a minute";
    EXPECT_TRUE(session.WaitFor(ReportShown, 2s)) << session.Screen().Text();
    session.Type("x");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return !ReportShown(t) && t.Contains(kMainScreen); }));
    QuitAndExpectZero(session);
    ExpectTerminalBack(session);
}

}  // namespace
}  // namespace semator::e2e
