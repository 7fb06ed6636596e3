#pragma once
// Runs a program in a pseudo-terminal: keys go in, the screen is read back through a terminal
// emulator, and the terminal's modes are recorded before the program starts and after it ends.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "virtual_terminal.h"

namespace semator::e2e {

using namespace std::chrono_literals;

// How long a test waits for the program before it gives up.
inline constexpr std::chrono::milliseconds kPatience = 15s;

struct ProgramRun {
    std::string program;
    std::vector<std::string> arguments;
    // Set (or, with a null value, removed) over the environment of the tests; of two changes to
    // one variable the later holds.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    int rows = 25;
    int columns = 80;
    // The size the terminal tells the program, where it is not its own (0 x 0: it tells none).
    std::optional<std::pair<int, int>> reportedSize;
    bool ignoreHangUp = false;  // started as under nohup
    // Standard output to this file instead of where the run puts it (none: left there).
    std::optional<std::string> standardOutput;
    // Resource limits (setrlimit) the program starts under, as under ulimit.
    std::vector<std::pair<int, rlim_t>> limits;
};

struct ExitStatus {
    bool exited = false;  // ended by itself, with code
    int code = -1;
    bool signalled = false;  // ended by signal
    int signal = 0;
};

// A folder of this test process, removed at its end; the program's XDG folders are in it
// unless a run sets them.
const std::string& ScratchFolder();
// The environment of a run: the tests' own with the run's changes.
std::vector<std::string> EnvironmentOf(const ProgramRun& run);

// What execve needs to start a run, built before the fork: the argument and environment vectors
// with the strings they point into.
class ExecVectors {
public:
    explicit ExecVectors(const ProgramRun& run);
    ExecVectors(const ExecVectors&) = delete;
    ExecVectors& operator=(const ExecVectors&) = delete;
    // Replaces the process with the run's program, its standard output and limits set; returns
    // only if that fails.
    void Exec(const ProgramRun& run);

private:
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

class PtySession {
public:
    explicit PtySession(const ProgramRun& run);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Bytes as the keyboard of the terminal sends them.
    void Type(std::string_view bytes);
    // Bytes as fast as the terminal takes them, the output read meanwhile (a paste, a held key);
    // false when patience ran out first.
    bool Paste(std::string_view bytes, std::chrono::milliseconds patience = kPatience);
    // Reads the program's output until the screen satisfies the test or patience runs out.
    bool WaitFor(const std::function<bool(const VirtualTerminal&)>& test,
                 std::chrono::milliseconds patience = kPatience);
    bool WaitForText(std::string_view utf8, std::chrono::milliseconds patience = kPatience);
    void Resize(int rows, int columns);
    // Tells the program of a new size, the screen read back staying as it is.
    void ReportSize(int rows, int columns);
    void Signal(int sig);
    // The terminal goes away, as when its window is closed.
    void HangUp();
    // The terminal stops taking output (a stalled link, a paused terminal): nothing is read until
    // ResumeReading, however the session is waited on, and the program's writes fill the buffer.
    void StopReading() { reading_ = false; }
    void ResumeReading() { reading_ = true; }
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds patience = kPatience);

    const VirtualTerminal& Screen() const { return screen_; }
    // Called with each piece of output as soon as it is read, once the screen has taken it in:
    // measurements time the output with it.
    std::function<void(std::string_view)> onOutput;
    // Everything the program wrote to the terminal.
    const std::string& Output() const { return output_; }
    const termios& ModesBefore() const { return before_; }
    termios ModesNow() const;
    pid_t Pid() const { return pid_; }

private:
    void Read(std::chrono::milliseconds wait);

    VirtualTerminal screen_;
    int master_ = -1;
    int slave_ = -1;  // kept open here so that the modes can still be read after the end
    pid_t pid_ = -1;
    std::optional<ExitStatus> exit_;
    termios before_{};
    std::string output_;
    bool reading_ = true;
};

// The modes in the form of stty -g.
std::string SttyText(const termios& modes);

}  // namespace semator::e2e
