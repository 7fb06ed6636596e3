// semator-board over loopback, against a scratch PostgreSQL: submissions sent by clients at once
// and verified by 1 and then 2 verifiers (accepted, verified and ranked a second per verifier
// core, none lost), and a day's board of 100,000 entries served (the first page, a page deep in
// it, a player's submission with its place; the 99th percentile of each). Prints each figure
// beside its budget and exits 1 when one is missed.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "board/board_processes.h"
#include "board/daily_shifts.h"

namespace {

using semator::testing::BoardProcess;
using semator::testing::ScratchCluster;
using Clock = std::chrono::steady_clock;

constexpr const char* kSeed = "20260307";
constexpr const char* kDay = "2026-03-07";
constexpr const char* kNow = "--now=2026-03-07T12:00:00Z";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int PortOf(BoardProcess& server) {
    const int port = server.WaitForPort();
    if (port == 0) {
        std::fprintf(stderr, "the server did not start: %s\n", server.Output().c_str());
        std::exit(1);
    }
    return port;
}

// Submissions a second with this many verifiers: every one accepted (202), then every one
// verified and on the board.
double SubmissionsPerSecond(int verifiers, int submissions, const std::vector<semator::testing::DailyShift>& shifts) {
    const std::string database = ScratchCluster::Get().NewDatabase("load" + std::to_string(verifiers));
    BoardProcess server(semator::testing::ServerArguments(database, {kNow, "--threads=32"}), "load-server");
    const int port = PortOf(server);
    std::vector<std::unique_ptr<BoardProcess>> verifying;
    for (int v = 0; v < verifiers; ++v) {
        verifying.push_back(
            std::make_unique<BoardProcess>(semator::testing::VerifierArguments(database), "load-verifier"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::atomic<int> next{0};
    std::atomic<int> refused{0};
    std::atomic<int> unanswered{0};
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = next++; i < submissions; i = next++) {
                std::string name = "L";
                name += std::to_string(i);
                std::string secret = "load-secret-0123456789-";
                secret += name;
                const auto& shift = shifts[static_cast<std::size_t>(i) % shifts.size()];
                const httplib::MultipartFormDataItems items = {
                    {"name", name, "", ""},
                    {"secret", secret, "", ""},
                    {"recording", std::string(shift.recording.begin(), shift.recording.end()), "s.rec", ""},
                    {"total", std::to_string(shift.totalDelay), "", ""},
                };
                // A request that found no answer (a connection the server closed, say) is sent
                // again, as a player's game would be; a submission answered otherwise is counted.
                bool taken = false;
                for (int tries = 0; tries < 3 && !taken; ++tries) {
                    const auto r = client.Post("/submissions", items);
                    if (r && r->status == 202) {
                        taken = true;
                    } else if (r) {
                        break;
                    } else {
                        ++unanswered;
                    }
                }
                if (!taken) ++refused;
            }
        });
    }
    for (std::thread& t : clients) t.join();
    const double sent = Seconds(Clock::now() - start);
    // Verified and ranked: the entries in PostgreSQL (the board's count of them may be a second
    // behind).
    long entries = 0;
    const long taken = submissions - refused.load();
    const std::string count = "psql -X -At '" + database + "' -c 'SELECT count(*) FROM entries'";
    for (int i = 0; i < 6000 && entries < taken; ++i) {
        entries = std::atol(semator::testing::RunCommand(count).output.c_str());
        if (entries < taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double all = Seconds(Clock::now() - start);
    std::printf(
        "  %d verifier(s): %d submissions accepted in %.2f s (%d not, %d sent again), %ld verified and ranked "
        "in %.2f s\n",
        verifiers, submissions, sent, refused.load(), unanswered.load(), entries, all);
    if (refused.load() != 0 || entries != submissions) return 0;
    return submissions / all;
}

struct Percentiles {
    double median = 0;
    double p99 = 0;
};

Percentiles Timed(int port, const std::string& path, int requests) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::vector<double> ms;
    for (int i = 0; i < requests; ++i) {
        const auto start = Clock::now();
        const auto r = client.Get(path.c_str());
        ms.push_back(Seconds(Clock::now() - start) * 1000);
        if (!r || r->status != 200) {
            std::fprintf(stderr, "%s: no answer\n", path.c_str());
            std::exit(1);
        }
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

}  // namespace

int main() {
    // Each line as it comes, whatever standard output is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool met = true;
    std::vector<semator::testing::DailyShift> shifts;
    for (unsigned i = 1; i <= 40; ++i) shifts.push_back(semator::testing::PlayedShiftOf(kSeed, i));

    std::printf("Submissions over loopback (budget: 100 a second per verifier core, none lost):\n");
    for (int verifiers : {1, 2}) {
        const double rate = SubmissionsPerSecond(verifiers, 1500 * verifiers, shifts);
        std::printf("  %d verifier(s): %.0f submissions a second, %.0f per verifier core\n", verifiers, rate,
                    rate / verifiers);
        met = met && rate / verifiers >= 100;
    }

    // A day of 100,000 entries, made in PostgreSQL at once (their recordings a few bytes).
    const std::string database = ScratchCluster::Get().NewDatabase("big");
    {
        BoardProcess server(semator::testing::ServerArguments(database, {kNow}), "big-tables");
        PortOf(server);
    }
    const std::string fill =
        "psql -X -q -v ON_ERROR_STOP=1 '" + database +
        "' -c \"INSERT INTO players (name, secret_hash) SELECT 'B' || n, 'x' FROM generate_series(1, 100000) n;"
        " INSERT INTO submissions (player, received_at, recording, state, seed, day, total, par)"
        " SELECT 'B' || n, '2026-03-07T11:00:00Z', '\\\\x00', 'verified', '" +
        std::string(kSeed) + "', '" + kDay +
        "', (n * 7919) % 240, 0 FROM generate_series(1, 100000) n;"
        " INSERT INTO entries (day, player, submission_id, total, received_at)"
        " SELECT day, player, id, total, received_at FROM submissions;\" -c \"VACUUM ANALYZE\"";
    if (semator::testing::RunCommand(fill).code != 0) {
        std::fprintf(stderr, "the day of 100,000 entries could not be made\n");
        return 1;
    }
    BoardProcess server(semator::testing::ServerArguments(database, {kNow}), "big-server");
    const int port = PortOf(server);
    std::printf("A day's board of 100,000 entries (budget: 20 ms at the 99th percentile):\n");
    const std::string board = std::string("/days/") + kDay;
    // The board as it is shown (its first page of 100, as JSON and as the page, and a page deep in
    // it) against the budget; a player's submission with its place and the longest page (1,000
    // rows) for their figures.
    for (const std::string& path : {board, board + ".html", board + "?from=50000&count=100",
                                    std::string("/submissions/77777"), board + "?count=1000"}) {
        const Percentiles p = Timed(port, path, 2000);
        const bool budgeted = path.rfind(board, 0) == 0 && path.find("count=1000") == std::string::npos;
        std::printf("  GET %-40s median %.2f ms, 99th percentile %.2f ms%s\n", path.c_str(), p.median, p.p99,
                    budgeted ? "" : " (no budget)");
        met = met && (!budgeted || p.p99 <= 20);
    }
    std::printf(met ? "Every budget met\n" : "A budget missed\n");
    return met ? 0 : 1;
}
