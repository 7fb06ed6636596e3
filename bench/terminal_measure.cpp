// The real program in a pseudo-terminal, measured from outside over stretches of real time: the
// CPU it takes while it waits, the bytes it sends per tick beside a repaint of the whole screen,
// how soon a typed key is echoed beside a bare echo program, how long each tick lasts, and its
// resident memory. Prints each figure beside the ideal and the budget.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game_watch.h"
#include "pty_session.h"
#include "shell/shift_tally.h"
#include "virtual_terminal.h"

namespace semator::measure {

using e2e::GameMinutes;
using e2e::ProgramRun;
using e2e::PtySession;
using e2e::StatusKib;
using e2e::VirtualTerminal;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCells = kColumns * kRows;
// Output closer together than this belongs to one presentation of the screen.
constexpr Clock::duration kBurstGap = 4ms;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Hundredths(Clock::duration d) { return std::chrono::duration<double, std::centi>(d).count(); }

// ---- the child process, seen through /proc ----

// CPU time of the process in seconds (scheduler nanoseconds; user plus system ticks without it).
double CpuSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    if (schedstat >> ns) return ns / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// ---- what the screen shows ----

struct Look {
    char32_t character = U' ';
    e2e::Colour foreground, background;
    bool bold = false, underline = false, reverse = false;
    friend bool operator==(const Look&, const Look&) = default;
};

Look LookAt(const VirtualTerminal& t, int column, int row) {
    const e2e::ScreenCell c = t.CellAt(column, row);
    return {c.character, c.foreground, c.background, c.bold, c.underline, c.reverse};
}

int CellIndex(int column, int row) { return (row - 1) * kColumns + (column - 1); }

// The regions of the screen that tell what a presentation was.
bool InGameClock(int column, int row) {
    return row == 1 && ((column >= 23 && column <= 27) || (column >= 53 && column <= 57));
}
bool InTimeOfDay(int column, int row) { return row == 1 && column >= 70 && column <= 77; }
bool InMessages(int column, int row) { return (row == 14 && column >= 20) || row == 25; }

// The fewest bytes that could bring the changed cells to the terminal: one cursor move per run
// of changed cells on a row and the UTF-8 of each character (colours left aside).
std::size_t IdealBytes(const std::bitset<kCells>& changed, const VirtualTerminal& t) {
    std::size_t bytes = 0;
    for (int row = 1; row <= kRows; ++row) {
        bool inRun = false;
        for (int column = 1; column <= kColumns; ++column) {
            if (!changed[static_cast<std::size_t>(CellIndex(column, row))]) {
                inRun = false;
                continue;
            }
            if (!inRun) bytes += ("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H").size();
            inRun = true;
            bytes += e2e::Utf8(t.CellAt(column, row).character).size();
        }
    }
    return bytes;
}

// One presentation of the screen: output that came close together.
struct Burst {
    Clock::time_point at;
    std::size_t bytes = 0;
    std::bitset<kCells> changed;
    std::size_t idealBytes = 0;
    std::optional<int> gameMinutes;  // shown once the burst was in
    bool clock = false, timeOfDay = false, message = false, other = false;
};

// Follows the output of a session: every burst, with the cells it changed.
class Watcher {
public:
    // Output less than gap apart counts as one burst.
    explicit Watcher(PtySession& session, Clock::duration gap = kBurstGap) : session_(session), gap_(gap) {
        Snapshot();
        session_.onOutput = [this](std::string_view bytes) { Take(bytes); };
    }
    ~Watcher() { session_.onOutput = nullptr; }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Reads output for the stretch of time (or until the condition holds).
    void Follow(Clock::duration stretch) {
        session_.WaitFor([](const VirtualTerminal&) { return false; }, Ms(stretch));
    }

    std::vector<Burst> bursts;
    std::size_t totalBytes = 0;
    bool diffing = true;  // off while the latency is measured, so that it costs nothing there

private:
    static std::chrono::milliseconds Ms(Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d);
    }

    void Snapshot() {
        const VirtualTerminal& t = session_.Screen();
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column)
                shown_[static_cast<std::size_t>(CellIndex(column, row))] = LookAt(t, column, row);
        }
    }

    void Take(std::string_view bytes) {
        const Clock::time_point now = Clock::now();
        totalBytes += bytes.size();
        if (bursts.empty() || now - last_ > gap_) {
            bursts.emplace_back();
            bursts.back().at = now;
        }
        last_ = now;
        Burst& b = bursts.back();
        b.bytes += bytes.size();
        if (!diffing) return;
        const VirtualTerminal& t = session_.Screen();
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const auto i = static_cast<std::size_t>(CellIndex(column, row));
                const Look look = LookAt(t, column, row);
                if (look == shown_[i]) continue;
                shown_[i] = look;
                b.changed[i] = true;
                if (InGameClock(column, row)) {
                    b.clock = true;
                } else if (InTimeOfDay(column, row)) {
                    b.timeOfDay = true;
                } else if (InMessages(column, row)) {
                    b.message = true;
                } else {
                    b.other = true;
                }
            }
        }
        b.gameMinutes = GameMinutes(t);
        b.idealBytes = IdealBytes(b.changed, t);
    }

    PtySession& session_;
    Clock::duration gap_;
    std::array<Look, kCells> shown_{};
    Clock::time_point last_{};
};

// ---- figures ----

struct Spread {
    std::size_t count = 0;
    double min = 0, median = 0, p99 = 0, max = 0, mean = 0;
};

Spread SpreadOf(std::vector<double> v) {
    Spread s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())) - 1))];
    };
    s.min = v.front();
    s.max = v.back();
    s.median = at(0.5);
    s.p99 = at(0.99);
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    return s;
}

struct Verdicts {
    int met = 0, missed = 0;
    void Line(const std::string& what, const std::string& measured, const std::string& ideal, const std::string& budget,
              bool ok) {
        std::printf("  %-44s %-22s %-18s %-14s %s\n", what.c_str(), measured.c_str(), ideal.c_str(), budget.c_str(),
                    ok ? "met" : "MISSED");
        (ok ? met : missed) += 1;
    }
    void Info(const std::string& what, const std::string& measured, const std::string& ideal = "") {
        std::printf("  %-44s %-22s %-18s\n", what.c_str(), measured.c_str(), ideal.c_str());
    }
};

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The ticks of a stretch of idle play, numbered by the game clock: an even tick changes the game
// clock; the one burst between two even ticks, if any, is the odd tick.
struct TickTimes {
    std::vector<double> single;  // hundredths, one tick
    std::vector<double> pairs;   // hundredths, two ticks whose middle showed nothing
    int excluded = 0;            // intervals with a message, or that could not be numbered
    int firstTick = -1, lastTick = -1;
    std::size_t bytesBetween = 0;  // bytes after the first numbered tick up to the last
    std::size_t idealBetween = 0;  // the fewest bytes for the cells they changed
    std::vector<std::size_t> clockOnlyBytes, clockOnlyIdeal;
};

bool dumpBursts = false;

TickTimes AnalyseTicks(const std::vector<Burst>& bursts) {
    TickTimes r;
    if (dumpBursts) {
        for (const Burst& b : bursts) {
            std::fprintf(stderr, "%10.2f %5zu bytes %s%s%s%s minutes %d\n", Hundredths(b.at - bursts.front().at),
                         b.bytes, b.clock ? "C" : "-", b.timeOfDay ? "T" : "-", b.message ? "M" : "-",
                         b.other ? "O" : "-", b.gameMinutes.value_or(-1));
        }
    }
    struct Numbered {
        int tick;
        Clock::time_point at;
        std::size_t index;
    };
    std::vector<Numbered> ticks;
    std::vector<Clock::time_point> messages;
    int lastEven = -1;
    bool oddSeen = false;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        if (b.message) messages.push_back(b.at);
        if (b.clock && b.gameMinutes) {
            lastEven = *b.gameMinutes * 2;
            oddSeen = false;
            ticks.push_back({lastEven, b.at, i});
        } else if (!b.message && lastEven >= 0 && !oddSeen && (b.timeOfDay || b.other)) {
            oddSeen = true;
            ticks.push_back({lastEven + 1, b.at, i});
        }
        const bool numbered = !ticks.empty() && ticks.back().index == i;
        if (numbered && !b.message && !b.other && (b.clock || b.timeOfDay)) {
            r.clockOnlyBytes.push_back(b.bytes);
            r.clockOnlyIdeal.push_back(b.idealBytes);
        }
    }
    auto messageWithin = [&](Clock::time_point from, Clock::time_point to) {
        return std::any_of(messages.begin(), messages.end(), [&](Clock::time_point m) { return m >= from && m < to; });
    };
    for (std::size_t k = 0; k + 1 < ticks.size(); ++k) {
        const Numbered& a = ticks[k];
        const Numbered& b = ticks[k + 1];
        const int span = b.tick - a.tick;
        if (messageWithin(a.at, b.at) || span < 1 || span > 2) {
            ++r.excluded;
            continue;
        }
        (span == 1 ? r.single : r.pairs).push_back(Hundredths(b.at - a.at));
    }
    // Whole ticks between the first and the last even tick seen, and the bytes they sent.
    std::optional<std::size_t> first, last;
    for (const Numbered& t : ticks) {
        if (t.tick % 2 != 0) continue;
        if (!first) first = t.index, r.firstTick = t.tick;
        last = t.index;
        r.lastTick = t.tick;
    }
    if (first && last) {
        for (std::size_t i = *first + 1; i <= *last; ++i) {
            r.bytesBetween += bursts[i].bytes;
            r.idealBetween += bursts[i].idealBytes;
        }
    }
    return r;
}

ProgramRun GameRun(const std::string& program) {
    ProgramRun run;
    run.program = program;
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"},  {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt}, {"PL", std::nullopt}, {"COLORTERM", std::nullopt},
                       {"NO_COLOR", std::nullopt}};
    return run;
}

// A stretch of idle play at one speed level.
struct Stretch {
    int speed = 5;
    double wallSeconds = 0, cpuSeconds = 0;
    TickTimes ticks;
    std::size_t bytes = 0;
};

Stretch PlayIdle(PtySession& session, int speed, Clock::duration stretch) {
    Stretch s;
    s.speed = speed;
    // Everything one tick presents comes well within a third of the tick.
    Watcher watch(session, std::chrono::milliseconds(speed * 100 / 3));
    const double cpuBefore = CpuSeconds(session.Pid());
    const Clock::time_point start = Clock::now();
    watch.Follow(stretch);
    s.wallSeconds = Seconds(Clock::now() - start);
    s.cpuSeconds = CpuSeconds(session.Pid()) - cpuBefore;
    s.ticks = AnalyseTicks(watch.bursts);
    s.bytes = watch.totalBytes;
    return s;
}

// The bytes of a repaint of the whole screen, forced by a resize to the same size: the largest
// burst after the signal, the least of three tries (a tick may fall into one).
std::size_t FullRepaint(PtySession& session) {
    std::size_t least = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Watcher watch(session);
        watch.diffing = false;
        session.Signal(SIGWINCH);
        watch.Follow(150ms);
        std::size_t most = 0;
        for (const Burst& b : watch.bursts) most = std::max(most, b.bytes);
        least = attempt == 0 ? most : std::min(least, most);
        watch.Follow(100ms);
    }
    return least;
}

// Key echo: letters and Backspaces typed into the operation-code entry (or into the bare echo),
// each timed from its write to the terminal until the screen shows it.
std::vector<double> EchoLatencies(PtySession& session, int keys) {
    std::vector<double> millis;
    const std::string letters = "ZRPLCAB1234";
    for (int i = 0; i < keys; ++i) {
        const bool letter = i % 2 == 0;
        const char key = letter ? letters[static_cast<std::size_t>(i / 2) % letters.size()] : '\x7f';
        auto echoed = [&](const VirtualTerminal& t) {
            if (letter)
                return t.CellAt(21, 25).character == static_cast<char32_t>(key) && t.CellAt(22, 25).character == U'_';
            return t.CellAt(21, 25).character == U'_';
        };
        usleep(2000 + static_cast<useconds_t>(std::rand() % 3000));  // a typist's pace, never batched
        const Clock::time_point typed = Clock::now();
        session.Type(std::string(1, key));
        if (!session.WaitFor(echoed, 2s)) {
            std::fprintf(stderr, "semator_measure: key %d was not echoed\n", i);
            break;
        }
        millis.push_back(Millis(Clock::now() - typed));
    }
    return millis;
}

// The ideal of the echo: a program that writes back each key at once, where the game echoes it.
int EchoChild() {
    termios raw{};
    tcgetattr(STDIN_FILENO, &raw);
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const std::string_view clear = "\x1b[2J";
    if (write(STDOUT_FILENO, clear.data(), clear.size()) < 0) return 1;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1) {
        const std::string echo = c == '\x7f' ? std::string("\x1b[25;21H_ ") : std::string("\x1b[25;21H") + c + "_";
        if (write(STDOUT_FILENO, echo.data(), echo.size()) < 0) return 1;
    }
    return 0;
}

// ---- a hostile terminal ----

constexpr const char* kReportShown = "Czas opóźnienia w minutach.";
constexpr const char* kMainScreen = "przez Szczawne";

bool ReportShown(const VirtualTerminal& t) { return t.Contains(kReportShown); }
bool MainScreenShown(const VirtualTerminal& t) { return t.Contains(kMainScreen) && !t.Contains(kReportShown); }

// Closes the delay report and waits for the main screen.
bool CloseReport(PtySession& session) {
    session.Type("x");
    return session.WaitFor(MainScreenShown, 10s);
}

// A burst during play: keys that do nothing, then the key of the delay report, all typed at once,
// timed from the write until the report shows. Milliseconds of each try; none if one never showed.
// A try during which the game showed an announcement (two seconds in which it reads no key, as
// the game does) is made again.
std::vector<double> BurstLatencies(PtySession& session, int keys, int tries) {
    std::vector<double> millis;
    const std::string burst = std::string(static_cast<std::size_t>(keys - 1), 'x') + "d";
    for (int attempt = 0; attempt < 4 * tries && static_cast<int>(millis.size()) < tries; ++attempt) {
        usleep(100'000 + static_cast<useconds_t>(std::rand() % 300'000));  // anywhere in a tick
        const std::string announcements = session.Screen().RowText(14);
        bool announced = false;
        const Clock::time_point typed = Clock::now();
        session.Type(burst);
        const bool shown = session.WaitFor(
            [&](const VirtualTerminal& t) {
                announced = announced || (!ReportShown(t) && t.RowText(14) != announcements);
                return ReportShown(t);
            },
            30s);
        if (!shown) return {};
        const double took = Millis(Clock::now() - typed);
        if (!CloseReport(session)) return {};
        // One shown already when the keys were typed is gone once the report has closed.
        announced = announced || session.Screen().RowText(14) != announcements;
        if (!announced) millis.push_back(took);
    }
    return millis;
}

// A flood during play: so many bytes of a key that does nothing, pasted, then the key of the
// delay report. How long the flood
// took to go in, and how soon after it the report showed; none when either ran out of patience.
struct Flood {
    std::optional<double> takenSeconds;
    std::optional<double> answerMillis;
};

Flood FloodThenKey(PtySession& session, std::size_t bytes, Clock::duration patience) {
    Flood f;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(patience);
    const Clock::time_point start = Clock::now();
    if (!session.Paste(std::string(bytes, 'x'), wait)) return f;
    const Clock::time_point ended = Clock::now();
    f.takenSeconds = Seconds(ended - start);
    session.Type("d");
    if (!session.WaitFor(ReportShown, wait)) return f;
    f.answerMillis = Millis(Clock::now() - ended);
    CloseReport(session);
    return f;
}

// A terminal that stops reading: whole repaints fill its buffer, then nothing is read for the
// stretch. The CPU and memory of the game meanwhile; how soon, once the terminal reads again, the
// output is in (the frames the terminal held, then the screen as it is); and how far the game
// clock moved, beside as long a stretch read right after (the game's own pauses, such as its
// announcements, make a minute of game time take more than two ticks now and then).
struct Stall {
    double wallSeconds = 0, cpuSeconds = 0;
    long peakKib = 0;
    int minutesNotRead = 0, minutesRead = 0;
    double catchUpMillis = 0;
};

Stall StallFor(PtySession& session, Clock::duration stretch) {
    Stall s;
    session.WaitFor([](const VirtualTerminal&) { return false; }, 300ms);
    const int before = GameMinutes(session.Screen()).value_or(0);
    session.StopReading();
    for (int i = 0; i < 12; ++i) {
        session.Signal(SIGWINCH);
        usleep(20'000);
    }
    const double cpuBefore = CpuSeconds(session.Pid());
    const Clock::time_point start = Clock::now();
    usleep(static_cast<useconds_t>(std::chrono::duration_cast<std::chrono::microseconds>(stretch).count()));
    s.wallSeconds = Seconds(Clock::now() - start);
    s.cpuSeconds = CpuSeconds(session.Pid()) - cpuBefore;
    s.peakKib = StatusKib(session.Pid(), "VmHWM");
    // Output that follows closer than this after reading again is the catching up.
    constexpr Clock::duration kGap = 20ms;
    Clock::time_point resumed{}, caughtUp{};
    session.onOutput = [&](std::string_view) {
        const Clock::time_point now = Clock::now();
        if (now - std::max(resumed, caughtUp) <= kGap) caughtUp = now;
    };
    resumed = Clock::now();
    session.ResumeReading();
    session.WaitFor([](const VirtualTerminal&) { return false; }, 300ms);
    session.onOutput = nullptr;
    s.catchUpMillis = caughtUp > resumed ? Millis(caughtUp - resumed) : 0;
    const int after = GameMinutes(session.Screen()).value_or(0);
    s.minutesNotRead = after - before;
    session.WaitFor([](const VirtualTerminal&) { return false; },
                    std::chrono::duration_cast<std::chrono::milliseconds>(stretch));
    s.minutesRead = GameMinutes(session.Screen()).value_or(0) - after;
    return s;
}

struct Options {
    std::string program = SEMATOR_PROGRAM;
    double seconds = 60;
    int keys = 400;
    std::size_t floodBytes = 1 << 20;
};

int Measure(const Options& o, const std::string& self) {
    const auto stretch = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    Verdicts v;
    std::printf("semator in a pseudo-terminal (80 x 25, xterm-256color, UTF-8): %s\n", o.program.c_str());
    std::printf("idle play: %.0f s at speed 6, %.0f s at speed 10, %.0f s at speed 1; then %d keys typed\n", o.seconds,
                o.seconds, o.seconds / 2, o.keys);
    std::printf("  %-44s %-22s %-18s %-14s\n", "measure", "semator", "ideal", "budget");

    PtySession game(GameRun(o.program));
    std::size_t firstFrame = 0;
    {
        Watcher watch(game);
        if (!game.WaitFor([](const VirtualTerminal& t) { return GameMinutes(t).has_value(); }, 10s)) {
            std::fprintf(stderr, "semator_measure: the game clock never showed\n");
            return 2;
        }
        firstFrame = watch.bursts.empty() ? 0 : watch.bursts.front().bytes;
        watch.Follow(1s);
    }
    const std::size_t repaint = FullRepaint(game);
    v.Info("first frame, bytes", std::to_string(firstFrame));
    v.Info("repaint of the whole screen, bytes", std::to_string(repaint));

    auto report = [&](const Stretch& s, double cpuBudget) {
        const int n = s.speed * 10;
        // Speeds as players read them, the higher the faster.
        const std::string at = " at speed " + std::to_string(SpeedAsPlayersReadIt(s.speed));
        v.Line("CPU per wall second" + at, Format("%.3f %% of a core", 100 * s.cpuSeconds / s.wallSeconds), "0 %",
               Format("<= %.1f %%", cpuBudget), 100 * s.cpuSeconds / s.wallSeconds <= cpuBudget);
        const int ticks = s.ticks.lastTick - s.ticks.firstTick;
        if (ticks > 0) {
            const double perTick = static_cast<double>(s.ticks.bytesBetween) / ticks;
            const double share = repaint > 0 ? 100 * perTick / static_cast<double>(repaint) : 100;
            const std::string what = "bytes per tick, mean" + at + " (" + std::to_string(ticks) + " ticks)";
            const std::string measured = Format("%.1f = %.2f %% of repaint", perTick, share);
            const std::string ideal = Format("%.1f (cells only)", static_cast<double>(s.ticks.idealBetween) / ticks);
            if (s.speed == 5) {
                v.Line(what, measured, ideal, "<= 3 %", share <= 3);
            } else {
                v.Info(what, measured, ideal);
            }
        }
        if (!s.ticks.clockOnlyBytes.empty()) {
            const auto most = std::max_element(s.ticks.clockOnlyBytes.begin(), s.ticks.clockOnlyBytes.end());
            const std::size_t ideal =
                s.ticks.clockOnlyIdeal[static_cast<std::size_t>(most - s.ticks.clockOnlyBytes.begin())];
            v.Line("bytes of a clocks-only tick, most" + at, std::to_string(*most),
                   std::to_string(ideal) + " (cells only)", "<= 160", *most <= 160);
        }
        const Spread one = SpreadOf(s.ticks.single);
        if (one.count > 0) {
            v.Line("tick length, " + std::to_string(one.count) + " single ticks" + at,
                   Format("%.2f .. %.2f (med %.2f)", one.min, one.max, one.median), std::to_string(n),
                   std::to_string(n) + ".." + std::to_string(n + 2), one.min >= n && one.max <= n + 2);
        }
        const Spread two = SpreadOf(s.ticks.pairs);
        if (two.count > 0) {
            v.Line("two ticks, " + std::to_string(two.count) + " pairs" + at,
                   Format("%.2f .. %.2f (med %.2f)", two.min, two.max, two.median), std::to_string(2 * n),
                   std::to_string(2 * n) + ".." + std::to_string(2 * n + 4), two.min >= 2 * n && two.max <= 2 * n + 4);
        }
        if (s.ticks.excluded > 0) v.Info("  intervals left out (messages)" + at, std::to_string(s.ticks.excluded));
    };

    const Stretch at5 = PlayIdle(game, 5, stretch);
    report(at5, 0.5);
    game.Type("++++");
    game.WaitFor([](const VirtualTerminal&) { return false; }, 1s);
    const Stretch at1 = PlayIdle(game, 1, stretch);
    report(at1, 1.0);
    game.Type("---------");
    game.WaitFor([](const VirtualTerminal&) { return false; }, 3s);
    const Stretch at10 = PlayIdle(game, 10, stretch / 2);
    report(at10, 1.0);

    std::vector<double> keys;
    {
        Watcher watch(game);
        watch.diffing = false;
        game.Type(" ");
        if (!game.WaitFor([](const VirtualTerminal& t) { return t.RowText(25).rfind("Podaj kod operacji:", 0) == 0; },
                          5s)) {
            std::fprintf(stderr, "semator_measure: the operation-code entry did not open\n");
            return 2;
        }
        keys = EchoLatencies(game, o.keys);
    }
    const long peakKib = StatusKib(game.Pid(), "VmHWM");
    const long nowKib = StatusKib(game.Pid(), "VmRSS");

    // Back to play, at the slowest speed (10, where a tick lasts a second) and then at 5.
    game.Type("\x1b");
    game.WaitFor(MainScreenShown, 5s);
    const std::vector<double> burstSlow = BurstLatencies(game, 14, 5);
    game.Type("+++++");
    game.WaitFor([](const VirtualTerminal&) { return false; }, 8s);
    const std::vector<double> burst5 = BurstLatencies(game, 14, 5);
    const Flood flood = FloodThenKey(game, o.floodBytes, 60s);
    const Stall stall =
        StallFor(game, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds / 2)));

    std::vector<double> bare;
    {
        ProgramRun echo;
        echo.program = self;
        echo.arguments = {"--echo-child"};
        PtySession session(echo);
        session.WaitFor([](const VirtualTerminal&) { return false; }, 200ms);
        bare = EchoLatencies(session, o.keys);
    }
    const Spread k = SpreadOf(keys);
    const Spread b = SpreadOf(bare);
    v.Line("key echo, " + std::to_string(k.count) + " keys, median / p99 ms", Format("%.3f / %.3f", k.median, k.p99),
           Format("%.3f / %.3f", b.median, b.p99), "p99 <= 5", k.count >= 200 && k.p99 <= 5);
    v.Line("resident memory, peak / at the end", Format("%.2f / %.2f MiB", peakKib / 1024.0, nowKib / 1024.0), "",
           "< 8 MiB", peakKib > 0 && peakKib < 8 * 1024);

    auto burstLine = [&](const std::string& at, const std::vector<double>& millis) {
        const Spread s = SpreadOf(millis);
        v.Line("burst of 14 keys served" + at + ", worst of " + std::to_string(s.count) + " ms",
               millis.empty() ? std::string("never") : Format("%.1f (med %.1f)", s.max, s.median), "0", "<= 200",
               !millis.empty() && s.max <= 200);
    };
    burstLine(" at speed 1", burstSlow);
    burstLine(" at speed 6", burst5);
    v.Info("flood of " + std::to_string(o.floodBytes) + " bytes taken in, s",
           flood.takenSeconds ? Format("%.2f", *flood.takenSeconds) : std::string("not in 60 s"));
    v.Line("next key served after the flood, ms",
           flood.answerMillis ? Format("%.1f", *flood.answerMillis) : std::string("never"), "0", "<= 1000",
           flood.answerMillis && *flood.answerMillis <= 1000);
    v.Line("CPU per wall second, terminal not read",
           Format("%.3f %% of a core", 100 * stall.cpuSeconds / stall.wallSeconds), "0 %", "<= 0.5 %",
           100 * stall.cpuSeconds / stall.wallSeconds <= 0.5);
    v.Line("resident memory, peak after the stall", Format("%.2f MiB", stall.peakKib / 1024.0), "", "< 8 MiB",
           stall.peakKib > 0 && stall.peakKib < 8 * 1024);
    v.Line("output in after reading again, ms", Format("%.1f", stall.catchUpMillis), "0", "<= 100",
           stall.catchUpMillis <= 100);
    v.Line("game clock over " + Format("%.0f", stall.wallSeconds) + " s not read, minutes",
           std::to_string(stall.minutesNotRead), std::to_string(stall.minutesRead) + " (as long read)", ">= 80 % of it",
           stall.minutesNotRead * 10 >= stall.minutesRead * 8 && stall.minutesRead > 0);
    std::printf("%d budgets met, %d missed\n", v.met, v.missed);
    return v.missed == 0 ? 0 : 1;
}

}  // namespace semator::measure

int main(int argc, char** argv) {
    semator::measure::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--echo-child") return semator::measure::EchoChild();
        if (a == "--dump") {
            semator::measure::dumpBursts = true;
            continue;
        }
        if (a == "--program" && i + 1 < argc) {
            o.program = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            o.seconds = std::atof(argv[++i]);
        } else if (a == "--keys" && i + 1 < argc) {
            o.keys = std::atoi(argv[++i]);
        } else if (a == "--flood" && i + 1 < argc) {
            o.floodBytes = static_cast<std::size_t>(std::atol(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--program PATH] [--seconds N] [--keys N] [--flood BYTES]\n", argv[0]);
            return 2;
        }
    }
    std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) self.assign(path, static_cast<std::size_t>(n));
    return semator::measure::Measure(o, self);
}
