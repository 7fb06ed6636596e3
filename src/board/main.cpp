// semator-board: the board of the shift of the day. As a server it takes submissions and serves
// the boards; with --verify it is a verifier of the queued submissions.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/usage.h"
#include "board/server.h"
#include "board/verifier.h"

namespace {

// The defaults in brackets are plain text, not taken from the options, so a changed default has to
// be changed here as well.
constexpr const char kUsage[] =
    "Usage: semator-board --db=CONNECTION [--listen=HOST:PORT] [--now=TIME] [--threads=N]\n"
    "       semator-board --verify --db=CONNECTION [--name=NAME] [--most-events=N] [--most-cpu-ms=N] [--once]\n"
    "\n"
    "The board of the shift of the day. The server takes submitted recordings, queues them in\n"
    "PostgreSQL and serves the boards; verifiers (--verify, any number) replay each queued\n"
    "recording with the game's own code and store its verdict.\n"
    "\n"
    "  --db=CONNECTION     a libpq connection string (\"host=/run/postgresql dbname=board\")\n"
    "  --listen=HOST:PORT  where the server listens (127.0.0.1:8080; port 0: any free port)\n"
    "  --now=TIME          the server's clock starts at TIME (2025-03-07T09:00:00Z), for trials\n"
    "  --threads=N         the server's threads and connections to PostgreSQL (32)\n"
    "  --verify            be a verifier\n"
    "  --name=NAME         the verifier's name in its verdicts (host:pid)\n"
    "  --most-events=N     a recording of more events is refused (2000000)\n"
    "  --most-cpu-ms=N     a replay that takes more CPU time is refused (500)\n"
    "  --once              verify what is queued, then end\n"
    "  -h, --help          this text\n"
    "  --version           the version\n";

// What follows the name, which is given with its equals sign. "--name=" gives an empty value,
// which still counts as found; only another prefix gives none. The view points into the argument,
// so main copies the texts it keeps.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
    if (argument.substr(0, name.size()) != name) return std::nullopt;
    return argument.substr(name.size());
}

std::optional<long> NumberOf(std::string_view text) {
    // Twelve digits at most, checked before the loop, so the sum stays far inside a 64-bit long.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Returns 2, the exit status of a wrong command line, so that main can report and leave in one
// statement.
int Refuse(const std::string& what) {
    std::fprintf(stderr, "semator-board: %s (see --help)\n", what.c_str());
    return 2;
}

}  // namespace

// Reads the arguments from left to right into the options of both modes, since --verify may come
// after the values it needs. A repeated option overwrites the earlier one, and the first bad
// argument ends the program before anything is started. An option of the other mode is checked but
// then has no effect.
int main(int argc, char** argv) {
    using namespace semator::board;
    ServerOptions server;
    VerifierOptions verifier;
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            // The flush brings out a failed write, such as to a full disk, and turns it into exit
            // status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (a == "--version") {
            std::printf("semator-board %s\n", std::string(semator::Version()).c_str());
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (a == "--verify") {
            verify = true;
        } else if (a == "--once") {
            verifier.once = true;
        } else if (auto db = ValueOf(a, "--db=")) {
            server.database = verifier.database = std::string(*db);
        } else if (auto listen = ValueOf(a, "--listen=")) {
            // The last colon parts host and port, so "::1:8080" gives the host ::1 and the port
            // 8080. No colon, an empty host or a port above 65535 is refused; port 0 passes.
            const std::size_t colon = listen->rfind(':');
            const auto port = colon == std::string_view::npos ? std::nullopt : NumberOf(listen->substr(colon + 1));
            if (!port || *port > 65535 || colon == 0) return Refuse("--listen= takes HOST:PORT");
            server.host = std::string(listen->substr(0, colon));
            server.port = static_cast<int>(*port);
        } else if (auto now = ValueOf(a, "--now=")) {
            const auto at = ParseInstant(*now);
            if (!at) return Refuse("--now= takes a time such as 2025-03-07T09:00:00Z");
            // The offset is fixed at this moment, so the clock already runs while the server
            // starts.
            server.clock = BoardClock(*at);
        } else if (auto threads = ValueOf(a, "--threads=")) {
            const auto n = NumberOf(*threads);
            if (!n || *n < 1 || *n > 1024) return Refuse("--threads= takes 1 to 1024");
            server.threads = static_cast<int>(*n);
        } else if (auto name = ValueOf(a, "--name=")) {
            verifier.name = std::string(*name);
        } else if (auto events = ValueOf(a, "--most-events=")) {
            const auto n = NumberOf(*events);
            if (!n) return Refuse("--most-events= takes a number");
            verifier.cap.events = static_cast<std::uint64_t>(*n);
        } else if (auto cpu = ValueOf(a, "--most-cpu-ms=")) {
            const auto n = NumberOf(*cpu);
            if (!n) return Refuse("--most-cpu-ms= takes a number of milliseconds");
            verifier.cap.cpuMilliseconds = static_cast<std::uint64_t>(*n);
        } else {
            return Refuse("unknown argument \"" + std::string(a) + "\"");
        }
    }
    // Also catches "--db=" with nothing after it.
    if (server.database.empty()) return Refuse("--db= is needed");
    return verify ? RunVerifier(verifier) : Serve(server);
}
