#pragma once
// What the board's tests run: a throwaway PostgreSQL cluster (tools/scratch-postgres), a database
// of its own for each test, and semator-board's server and verifiers as processes of the test,
// each ended by its pid.

#include <sys/types.h>

#include <string>
#include <vector>

namespace semator::testing {

// The cluster of the whole test program, in a temporary folder, thrown away at the end.
class ScratchCluster {
public:
    static ScratchCluster& Get();
    // A new empty database; its connection string.
    std::string NewDatabase(const std::string& name);
    void Restart();
    // Stops it at once, as a crash would, and starts it again.
    void Crash();
    void Stop();
    ~ScratchCluster();

private:
    ScratchCluster();
    std::string folder_;
    std::string connection_;  // to the database "postgres"
};

class BoardProcess {
public:
    // Starts semator-board with the arguments; its output goes to a file of its own.
    explicit BoardProcess(std::vector<std::string> arguments, const std::string& logName);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // For a server: the port it listens on, once it says so (0: it ended or never said).
    int WaitForPort();
    // Sends the signal; Wait reaps it.
    void Signal(int signal);
    // Its exit status as waitpid gives it; past the milliseconds it is killed and -1 returned.
    int Wait(int milliseconds = 120000);
    bool Running();
    std::string Output() const;
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string log_;
    bool reaped_ = false;
    int status_ = 0;
};

// The server on any free port of 127.0.0.1; extra arguments such as "--now=...".
std::vector<std::string> ServerArguments(const std::string& database, std::vector<std::string> extra = {});
std::vector<std::string> VerifierArguments(const std::string& database, std::vector<std::string> extra = {});

// A command's exit code and standard output.
struct CommandRun {
    int code = -1;
    std::string output;
};
CommandRun RunCommand(const std::string& command);

// The folder for the tests' files.
const std::string& TestFolder();

}  // namespace semator::testing
