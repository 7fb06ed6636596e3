// The real game in a pseudo-terminal, interrupted by signals and by the terminal going away while
// it plays, while an operation code is typed and while the delay report is shown: every way it
// ends or stops gives the terminal back exactly as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "game_watch.h"
#include "pty_session.h"
#include "support/sanitizers.h"

namespace semator::e2e {
namespace {

using namespace std::chrono_literals;

ProgramRun Game() {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"},  {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt}, {"PL", std::nullopt}, {"NO_COLOR", std::nullopt},
                       {"COLORTERM", std::nullopt}};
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
constexpr const char* kReportShown = "Czas opóźnienia w minutach.";

bool ReportShown(const VirtualTerminal& t) { return t.Contains(kReportShown); }

// A moment of the game, reached by keys from the start and known by a text on the screen.
struct Moment {
    const char* what;
    std::string keys;
    std::string shown;
};

const Moment kPlay{"during play", "", kMainScreen};
const Moment kCodeEntry{"during the operation-code entry", " ZR", "Podaj kod operacji:"};
const Moment kDelayReport{"during the delay report", "d", kReportShown};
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
    std::vector<int> signals = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU,
                                SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,  SIGPWR,  SIGSTKFLT};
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

// A terminal that stops reading: the game's output fills its buffer (whole repaints, asked for
// by resizes) and nothing more is read.
void StallTheTerminal(PtySession& session) {
    session.StopReading();
    for (int i = 0; i < 12; ++i) {
        session.Signal(SIGWINCH);
        std::this_thread::sleep_for(20ms);
    }
}

struct StalledEnding {
    int sig;
    std::chrono::seconds stalled;
};

// The handler of an ending signal never waits for the terminal: it puts the modes back, gives the
// terminal what it takes at once and ends.
TEST(TerminalFaults, AnEndingSignalEndsTheGameWhileTheTerminalDoesNotRead) {
    const StalledEnding endings[] = {{SIGTERM, 10s}, {SIGHUP, 2s}, {SIGQUIT, 2s}};
    for (const StalledEnding& ending : endings) {
        SCOPED_TRACE(SignalName(ending.sig));
        PtySession session(Game());
        Reach(session, kPlay);
        StallTheTerminal(session);
        std::this_thread::sleep_for(ending.stalled);
        session.Signal(ending.sig);
        const auto status = session.WaitForExit(5s);
        ASSERT_TRUE(status) << "still running five seconds after the signal";
        EXPECT_TRUE(KilledBy(*status, ending.sig));
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
    }
}

// The game keeps time while the terminal does not read, without spinning; when the terminal reads
// again it gets the screen as it is then, nothing of it out of date or lost.
TEST(TerminalFaults, TheGameKeepsTimeWhileTheTerminalDoesNotRead) {
    // A shift whose first late-running announcement, two seconds without a tick, comes at 07:25.
    ProgramRun run = Game();
    run.arguments = {"/SEED=SEMATOR"};
    PtySession session(run);
    Reach(session, kPlay);
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return GameMinutes(t).has_value(); }));
    const int before = *GameMinutes(session.Screen());
    StallTheTerminal(session);
    const long ticksBefore = ProcessorTicks(session.Pid());
    std::this_thread::sleep_for(10s);
    EXPECT_LT(ProcessorTicks(session.Pid()) - ticksBefore, sysconf(_SC_CLK_TCK)) << "a second of processor time";
    session.ResumeReading();
    // A game minute every two ticks of about half a second: ten seconds are some nine minutes.
    EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return GameMinutes(t).value_or(0) >= before + 6; }, 3s))
        << session.Screen().RowText(1);
    // The screen owed comes top to bottom: its last row of the diagram says it is all there (on a
    // busy machine the clocks of row 1 may be read before the rest has come).
    EXPECT_TRUE(session.WaitFor(
        [](const VirtualTerminal& t) { return t.RowText(24).find("przez Szczawne") != std::string::npos; }, 3s));
    // What the terminal was sent piece by piece is what a whole repaint shows.
    const auto belowTheClocks = [](const VirtualTerminal& t) {
        std::string rows;
        for (int row = 2; row <= 25; ++row) rows += t.RowText(row) + "\n";
        return rows;
    };
    const std::string shown = belowTheClocks(session.Screen());
    session.Signal(SIGWINCH);
    session.WaitFor([](const VirtualTerminal&) { return false; }, 500ms);
    EXPECT_EQ(belowTheClocks(session.Screen()), shown);
    QuitAndExpectZero(session);
    ExpectTerminalBack(session);
}

// A page or a question shown while the terminal does not read is owed to it: when it reads
// again it gets that screen, though the game, waiting for a key, draws nothing more.
TEST(TerminalFaults, AScreenShownWhileTheTerminalStalledReachesItWhenItReadsAgain) {
    struct Case {
        const char* key;
        const char* shown;  // at the start of a row
        int row;
        const char* closes;
    };
    const Case cases[] = {
        {"p", "Pauza - dowolny klawisz wznawia grę.", 25, "x"},
        {"q", " Zakończyć grę? [yn]", 25, "n"},
        {"a", "Czas opóźnienia w minutach.", 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PtySession session(Game());
        Reach(session, kPlay);
        // Stalled with a repaint still unsent, the page is drawn: it is owed.
        StallTheTerminal(session);
        session.Type(c.key);
        std::this_thread::sleep_for(1500ms);
        session.ResumeReading();
        const auto shows = [&c](const VirtualTerminal& t) {
            if (c.row != 0) return t.RowText(c.row).rfind(c.shown, 0) == 0;
            return t.Contains(c.shown);
        };
        EXPECT_TRUE(session.WaitFor(shows, 3s)) << session.Screen().Text();
        session.Type(c.closes);
        QuitAndExpectZero(session);
        ExpectTerminalBack(session);
    }
}

struct SizeCase {
    const char* what;
    std::pair<int, int> shownSize;                // rows and columns of the terminal read back
    std::optional<std::pair<int, int>> reported;  // what it tells the program, where not that
    std::optional<std::string> lines, columns;    // LINES and COLUMNS
    const char* shown;
};

// The size is the terminal's own; LINES and COLUMNS count only where the terminal reports none.
TEST(TerminalFaults, TheSizeComesFromTheTerminalBeforeTheEnvironment) {
    const SizeCase cases[] = {
        {"a real 80 x 25 with LINES=24", {25, 80}, std::nullopt, "24", "79", kMainScreen},
        {"a real 60 x 20 with LINES=30 COLUMNS=100", {20, 60}, std::nullopt, "30", "100", "This one is 60 x 20."},
        {"no size reported, LINES=25 COLUMNS=80", {25, 80}, std::make_pair(0, 0), "25", "80", kMainScreen},
        {"no size at all: the description's 80 x 24",
         {25, 80},
         std::make_pair(0, 0),
         std::nullopt,
         std::nullopt,
         "This one is 80 x 24."},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = Game();
        std::tie(run.rows, run.columns) = c.shownSize;
        run.reportedSize = c.reported;
        run.environment.emplace_back("LINES", c.lines);
        run.environment.emplace_back("COLUMNS", c.columns);
        PtySession session(run);
        EXPECT_TRUE(session.WaitForText(c.shown)) << session.Screen().Text();
    }
}

struct HugeCase {
    const char* what;
    bool atStart;  // the terminal is that size from the start, or resized to it during play
    int rows, columns;
    const char* shown;  // once the key of the delay report has been typed
};

// A terminal of tens of thousands of rows or columns neither breaks the game nor costs it much
// memory: ncurses is given no more of it than the game needs.
TEST(TerminalFaults, AHugeTerminalNeitherCrashesNorTakesMuchMemory) {
    long usual = 0;
    {
        PtySession session(Game());
        Reach(session, kPlay);
        usual = StatusKib(session.Pid(), "VmHWM");
    }
    const HugeCase cases[] = {
        {"starting 40,000 rows high", true, 40000, 80, kReportShown},
        {"starting 5,000 x 5,000", true, 5000, 5000, kReportShown},
        {"resized to 40,000 rows", false, 40000, 80, kReportShown},
        {"resized to 32,768 x 32,768", false, 32768, 32768, kReportShown},
        {"resized to 65,535 x 65,535", false, 65535, 65535, kReportShown},
        {"resized to 60 columns and 40,000 rows", false, 40000, 60, "This one is 60 x 40000."},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = Game();
        if (c.atStart) run.reportedSize = std::make_pair(c.rows, c.columns);
        PtySession session(run);
        ASSERT_TRUE(session.WaitForText(kMainScreen)) << session.Screen().Text();
        if (!c.atStart) session.ReportSize(c.rows, c.columns);
        // A key answered: the game is alive.
        session.Type("d");
        ASSERT_TRUE(session.WaitForText(c.shown)) << session.Screen().Text();
        EXPECT_LT(StatusKib(session.Pid(), "VmHWM") - usual, 8 * 1024) << "KiB more than usual";
        session.ReportSize(25, 80);
        session.Type("x");
        EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
            return t.Contains(kMainScreen) && !ReportShown(t);
        })) << session.Screen().Text();
        QuitAndExpectZero(session);
    }
}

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

// The time of day shown follows the wall clock, into summer time too; the game under faketime,
// starting seconds before the clocks go forward an hour.
TEST(TerminalFaults, TheTimeOfDayFollowsTheWallClock) {
    constexpr const char* kFakeTime = "/usr/bin/faketime";
    if (testing::kUnderSanitizers) GTEST_SKIP() << "a library preloaded before the sanitizers' own is refused";
    if (access(kFakeTime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
    ProgramRun run = Game();
    run.program = kFakeTime;
    run.arguments = {"-f", "@2024-03-31 01:59:57", SEMATOR_PROGRAM};
    run.environment.emplace_back("TZ", "Europe/Warsaw");
    PtySession session(run);
    ASSERT_TRUE(session.WaitForText(" 1:59:5")) << session.Screen().RowText(1);
    EXPECT_TRUE(session.WaitForText(" 3:00:0", 10s)) << session.Screen().RowText(1);
    EXPECT_FALSE(session.Screen().Contains(" 2:00:0")) << session.Screen().RowText(1);
}

struct NamedCause {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<std::string> standardOutput;
    std::vector<std::pair<int, rlim_t>> limits;
    const char* cause;
};

// A write that fails and a resource that runs short end the program with a line that says so and
// a code that is not 0, the terminal as it was.
TEST(TerminalFaults, WriteErrorsAndResourceLimitsNameTheirCause) {
    const NamedCause cases[] = {
        {"the help to a full disk",
         {"/?"},
         "/dev/full",
         {},
         "semator: cannot write to standard output: No space left on device"},
        {"too few file descriptors",
         {},
         std::nullopt,
         {{RLIMIT_NOFILE, 8}},
         "semator: cannot set up the terminal: Too many open files"},
    };
    for (const NamedCause& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = Game();
        run.arguments = c.arguments;
        run.standardOutput = c.standardOutput;
        run.limits = c.limits;
        PtySession session(run);
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited && status->code != 0) << "code " << status->code << " signal " << status->signal;
        EXPECT_TRUE(session.WaitForText(c.cause)) << session.Screen().Text();
        ExpectTerminalBack(session);
    }
}

// Under a limit of address space around what the game takes, every start either plays or ends
// with a line that names the cause: never an abort, a crash or a silent end.
TEST(TerminalFaults, TooLittleMemoryIsNamedWhereverItRunsOut) {
    if (testing::kUnderSanitizers) GTEST_SKIP() << "the sanitizers need far more address space than any such limit";
    long usual = 0;
    {
        PtySession session(Game());
        Reach(session, kPlay);
        usual = StatusKib(session.Pid(), "VmPeak");
    }
    ASSERT_GT(usual, 0);
    const std::vector<std::string> causes = {
        "semator: out of memory", "semator: cannot set up the terminal: ", "error while loading shared libraries"};
    for (long kib = usual - 1536; kib <= usual + 512; kib += 64) {
        SCOPED_TRACE("ulimit -v " + std::to_string(kib));
        ProgramRun run = Game();
        run.limits = {{RLIMIT_AS, static_cast<rlim_t>(kib) * 1024}};
        PtySession session(run);
        const bool named = session.WaitFor([&](const VirtualTerminal& t) {
            // The loader's line starts with the program's path, so it may wrap at the right edge
            // (and lose the blank it wrapped at): the causes are looked for without blanks.
            const auto packed = [](std::string text) {
                std::erase(text, '\n');
                std::erase(text, ' ');
                return text;
            };
            const std::string text = packed(t.Text());
            return t.Contains(kMainScreen) || std::any_of(causes.begin(), causes.end(), [&](const std::string& c) {
                       return text.find(packed(c)) != std::string::npos;
                   });
        });
        EXPECT_TRUE(named) << session.Screen().Text();
        const bool plays = session.Screen().Contains(kMainScreen);
        if (plays) session.Signal(SIGTERM);
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status) << "still running";
        if (plays) {
            EXPECT_TRUE(KilledBy(*status, SIGTERM)) << "code " << status->code << " signal " << status->signal;
        } else {
            EXPECT_TRUE(status->exited && status->code != 0)
                << "code " << status->code << " signal " << status->signal << "\n"
                << session.Screen().Text();
        }
        ExpectTerminalBack(session);
    }
}

}  // namespace
}  // namespace semator::e2e
