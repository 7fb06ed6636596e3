/*
 * Runs the outside programs the board tests need: shell commands, one scratch PostgreSQL cluster
 * shared by the whole test process, and semator-board children. The cluster and the logs of the
 * children live in one temporary folder, made on first use and removed when the cluster is
 * destroyed. A test takes a database from the cluster, builds the arguments from its connection
 * string, starts a BoardProcess and, for a server, reads the port from its log.
 */
#include "board/board_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace semator::testing {

namespace {

// Makes one shell word of any text: a quote inside closes the word, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

const std::string& TestFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/semator-board-XXXXXX";
        // mkdtemp writes the name it chose over the X's in place, so pattern then holds the real
        // path.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        // PostgreSQL's user must pass through it to the cluster's folder (its own, 0700).
        chmod(pattern.c_str(), 0711);
        return pattern;
    }();
    return folder;
}

// Collects standard output only; a command that needs its errors caught or dropped must redirect
// them itself. The code is -1 when the shell was ended by a signal.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Started at the first call and stopped at exit. The constructor calls TestFolder(), so the
// folder's static string is finished first and destroyed last, and the destructor can still use
// it.
ScratchCluster& ScratchCluster::Get() {
    static ScratchCluster cluster;
    return cluster;
}

ScratchCluster::ScratchCluster() : folder_(TestFolder() + "/postgres") {
    const CommandRun started =
        RunCommand(Quoted(std::string(SEMATOR_SOURCE_DIR) + "/tools/scratch-postgres") + " start " + Quoted(folder_));
    if (started.code != 0) throw std::runtime_error("the scratch PostgreSQL did not start");
    // The first line the tool prints is the connection string. It is not read again after Restart
    // or Crash.
    connection_ = started.output.substr(0, started.output.find('\n'));
}

ScratchCluster::~ScratchCluster() {
    Stop();
    RunCommand("rm -rf " + Quoted(TestFolder()));
}

void ScratchCluster::Stop() {
    RunCommand(Quoted(std::string(SEMATOR_SOURCE_DIR) + "/tools/scratch-postgres") + " stop " + Quoted(folder_) +
               " 2>/dev/null");
}

void ScratchCluster::Restart() {
    RunCommand(Quoted(std::string(SEMATOR_SOURCE_DIR) + "/tools/scratch-postgres") + " restart " + Quoted(folder_));
}

void ScratchCluster::Crash() {
    const std::string tool = Quoted(std::string(SEMATOR_SOURCE_DIR) + "/tools/scratch-postgres");
    RunCommand(tool + " kill " + Quoted(folder_));
    RunCommand(tool + " start " + Quoted(folder_));
}

// The name goes into the SQL unquoted, where PostgreSQL folds capitals to small letters, but into
// the connection string as given, so it should be a plain lower-case identifier. A failed drop is
// ignored here; CREATE then fails if the old database is still there.
std::string ScratchCluster::NewDatabase(const std::string& name) {
    const std::string psql = "psql -X -q -v ON_ERROR_STOP=1 " + Quoted(connection_) + " -c ";
    RunCommand(psql + Quoted("DROP DATABASE IF EXISTS " + name) + " >/dev/null 2>&1");
    if (RunCommand(psql + Quoted("CREATE DATABASE " + name)).code != 0) {
        throw std::runtime_error("no database " + name);
    }
    return std::regex_replace(connection_, std::regex("dbname=postgres"), "dbname=" + name);
}

BoardProcess::BoardProcess(std::vector<std::string> arguments, const std::string& logName) {
    // A log of its own, whatever the name given: a server's port is read from it.
    static int started = 0;
    log_ = TestFolder() + "/" + logName + "-" + std::to_string(++started) + ".log";
    // The pointers lead into program and arguments, which must stay unchanged until the fork.
    std::vector<char*> argv;
    std::string program = SEMATOR_BOARD_PROGRAM;
    argv.push_back(program.data());
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The descriptor itself closes on exec; the copies dup2 makes below do not, so the child keeps
    // only those.
    const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) throw std::runtime_error("no log for semator-board");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // It ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // shows that, and the child leaves.
        if (getppid() != parent) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out);
    const bool failed = pid_ < 0;
    if (failed) throw std::runtime_error("semator-board did not start");
}

BoardProcess::~BoardProcess() {
    if (!reaped_) {
        Signal(SIGKILL);
        Wait();
    }
}

// Polls the log for about 30 seconds and returns 0 if the process ends or the time runs out. The
// pattern needs the slash after the port, so a half-written number is not taken.
int BoardProcess::WaitForPort() {
    const std::regex listening("listening on http://[^:]+:([0-9]+)/");
    for (int i = 0; i < 3000; ++i) {
        std::smatch m;
        const std::string text = Output();
        if (std::regex_search(text, m, listening)) return std::stoi(m[1].str());
        if (!Running()) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

void BoardProcess::Signal(int signal) {
    // Once the child is reaped its process id may belong to another process, so nothing is sent.
    if (!reaped_) kill(pid_, signal);
}

// Returns the raw waitpid status, to be read with WIFEXITED and the like, or -1 if the child had
// to be killed. A later call after that returns the status of the kill instead of -1.
int BoardProcess::Wait(int milliseconds) {
    if (reaped_) return status_;
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Past the time it may take: it is stopped, and its status is no exit.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    return -1;
}

// Asking may reap the child; its status is kept in status_ for a later Wait.
bool BoardProcess::Running() {
    if (reaped_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

std::string BoardProcess::Output() const { return FileText(log_); }

std::vector<std::string> ServerArguments(const std::string& database, std::vector<std::string> extra) {
    // Port 0 lets the system pick a free one, which WaitForPort then finds in the log.
    std::vector<std::string> a = {"--db=" + database, "--listen=127.0.0.1:0", "--threads=16"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

std::vector<std::string> VerifierArguments(const std::string& database, std::vector<std::string> extra) {
    std::vector<std::string> a = {"--verify", "--db=" + database};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

}  // namespace semator::testing
