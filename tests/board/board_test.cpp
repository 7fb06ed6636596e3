// semator-board against a real PostgreSQL that the tests start (tools/scratch-postgres): whole
// days of submitted shifts ranked as the game counts them, every refusal with its reason, faults
// (verifiers killed mid-job, PostgreSQL and the server restarted under load) that lose nothing and
// verify nothing twice, and bad input at the HTTP edge.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "board/board_processes.h"
#include "board/daily_shifts.h"
#include "support/sanitizers.h"

namespace semator::testing {
namespace {

using nlohmann::json;

// The day the tests play, and times inside its window and after it.
constexpr const char* kDay = "2026-03-07";
constexpr const char* kSeed = "20260307";
constexpr const char* kDuringTheDay = "--now=2026-03-07T12:00:00Z";
constexpr const char* kAfterTheDay = "--now=2026-03-09T00:00:00Z";

std::string SecretOf(const std::string& name) { return "secret-of-" + name + "-0123456789"; }

struct Answer {
    int status = 0;  // 0: no answer
    json body = json::object();
    std::string text;
};

Answer AnswerOf(const httplib::Result& r) {
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.text = r->body;
    a.body = json::parse(r->body, nullptr, false);
    return a;
}

httplib::Client ClientOf(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(20, 0);
    client.set_tcp_nodelay(true);
    return client;
}

Answer Submit(int port, const std::string& name, const std::string& secret, const std::vector<std::uint8_t>& recording,
              std::optional<long> total = std::nullopt) {
    httplib::MultipartFormDataItems items = {
        {"name", name, "", ""},
        {"secret", secret, "", ""},
        {"recording", std::string(recording.begin(), recording.end()), "shift.rec", "application/octet-stream"},
    };
    if (total) items.push_back({"total", std::to_string(*total), "", ""});
    return AnswerOf(ClientOf(port).Post("/submissions", items));
}

Answer Get(int port, const std::string& path) { return AnswerOf(ClientOf(port).Get(path)); }

// Waits (bounded) until the submission has its verdict; its last state.
json VerdictOf(int port, long id) {
    json last;
    for (int i = 0; i < 6000; ++i) {
        const Answer a = Get(port, "/submissions/" + std::to_string(id));
        if (a.status == 200) {
            last = a.body;
            if (last["state"] != "queued") return last;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return last;
}

// The game's own /VERIFY= of the recording: its total delay.
long TotalByTheGame(const std::vector<std::uint8_t>& recording, const std::string& name) {
    const std::string path = TestFolder() + "/" + name + ".rec";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(recording.data()), static_cast<std::streamsize>(recording.size()));
    const CommandRun run = RunCommand(std::string("'") + SEMATOR_GAME_PROGRAM + "' /VERIFY=" + path);
    std::smatch m;
    if (run.code != 0 || !std::regex_search(run.output, m, std::regex("Total delay: ([0-9]+) minutes"))) return -1;
    return std::stol(m[1].str());
}

struct Server {
    explicit Server(const std::string& database, const char* now = kDuringTheDay, const std::string& log = "server")
        : process(ServerArguments(database, {now}), log), port(process.WaitForPort()) {}
    BoardProcess process;
    int port;
};

// The board of the day, every row: [player, total, submission].
std::vector<std::tuple<std::string, long, long>> WholeBoard(int port) {
    std::vector<std::tuple<std::string, long, long>> rows;
    for (long from = 1;; from += 1000) {
        const Answer a = Get(port, "/days/" + std::string(kDay) + "?count=1000&from=" + std::to_string(from));
        if (a.status != 200) return {};
        for (const json& r : a.body["rows"]) rows.emplace_back(r["player"], r["total"], r["submission"]);
        if (a.body["rows"].size() < 1000) return rows;
    }
}

// The shifts the day's tests submit, played once for all of them.
struct DayOfShifts {
    std::vector<std::string> players;
    std::vector<DailyShift> shifts;
};
const DayOfShifts& TwoHundredShifts() {
    static const DayOfShifts day = [] {
        DayOfShifts d;
        for (unsigned i = 0; i < 200; ++i) {
            // 160 players; the first 40 play twice.
            d.players.push_back("P" + std::to_string(i % 160));
            d.shifts.push_back(PlayedShiftOf(kSeed, i + 1));
        }
        return d;
    }();
    return day;
}

TEST(BoardDay, TwoHundredShiftsRankAsTheGameCountsThemAndTheParShowsOnlyOnceTheDayIsOver) {
    const DayOfShifts& day = TwoHundredShifts();
    std::set<long> totals;
    for (const DailyShift& s : day.shifts) {
        ASSERT_TRUE(s.toTheEnd);
        totals.insert(s.totalDelay);
    }
    ASSERT_GE(totals.size(), 5u) << "the shifts should differ";

    const std::string database = ScratchCluster::Get().NewDatabase("day200");
    std::vector<long> ids;
    {
        Server server(database);
        ASSERT_NE(server.port, 0) << server.process.Output();
        BoardProcess first(VerifierArguments(database), "day200-verifier-1");
        BoardProcess second(VerifierArguments(database), "day200-verifier-2");
        for (std::size_t i = 0; i < day.shifts.size(); ++i) {
            const Answer a = Submit(server.port, day.players[i], SecretOf(day.players[i]), day.shifts[i].recording,
                                    day.shifts[i].totalDelay);
            ASSERT_EQ(a.status, 202) << a.text;
            ids.push_back(a.body["id"]);
        }
        std::map<std::string, long> entryOf;  // the first shift of each player
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const json verdict = VerdictOf(server.port, ids[i]);
            ASSERT_EQ(verdict["state"], "verified") << verdict.dump();
            EXPECT_EQ(verdict["total"], day.shifts[i].totalDelay);
            // While the day is on, neither the par nor its plan is shown.
            EXPECT_FALSE(verdict.contains("par"));
            EXPECT_FALSE(verdict.contains("par_report"));
            EXPECT_EQ(verdict["entry"], !entryOf.contains(day.players[i]));
            entryOf.emplace(day.players[i], static_cast<long>(i));
        }
        // Every total is the one the game's own /VERIFY= gives (a sample of a tenth of them).
        for (std::size_t i = 0; i < day.shifts.size(); i += 10) {
            EXPECT_EQ(TotalByTheGame(day.shifts[i].recording, "day200-" + std::to_string(i)), day.shifts[i].totalDelay);
        }
        // The board: each player's first shift, least total first, then the earlier submission.
        std::vector<std::tuple<long, long, std::string>> expected;
        expected.reserve(entryOf.size());
        for (const auto& [player, i] : entryOf)
            expected.emplace_back(day.shifts[static_cast<std::size_t>(i)].totalDelay, ids[static_cast<std::size_t>(i)],
                                  player);
        std::sort(expected.begin(), expected.end());
        const auto board = WholeBoard(server.port);
        ASSERT_EQ(board.size(), expected.size());
        for (std::size_t k = 0; k < board.size(); ++k) {
            EXPECT_EQ(std::get<0>(board[k]), std::get<2>(expected[k])) << "place " << k + 1;
            EXPECT_EQ(std::get<1>(board[k]), std::get<0>(expected[k])) << "place " << k + 1;
            EXPECT_EQ(std::get<2>(board[k]), std::get<1>(expected[k])) << "place " << k + 1;
        }
        const Answer page = Get(server.port, "/days/" + std::string(kDay) + "?count=5&from=3");
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(page.body["entries"], 160);
        EXPECT_EQ(page.body["rows"][0]["place"], 3);
        EXPECT_EQ(page.body["rows"].size(), 5u);
        EXPECT_FALSE(page.body["rows"][0].contains("par"));
        const Answer shown = Get(server.port, "/submissions/" + std::to_string(ids[0]));
        EXPECT_EQ(shown.body["place"], [&] {
            long place = 1;
            for (const auto& e : expected) {
                if (std::get<1>(e) == ids[0]) return place;
                ++place;
            }
            return 0L;
        }());
        // A player's history: newest first, the practice shift not the entry.
        const Answer history = Get(server.port, "/players/P3");
        ASSERT_EQ(history.status, 200);
        ASSERT_EQ(history.body["submissions"].size(), 2u);
        EXPECT_EQ(history.body["submissions"][0]["id"], ids[163]);
        EXPECT_EQ(history.body["submissions"][0]["entry"], false);
        EXPECT_EQ(history.body["submissions"][1]["entry"], true);
        // The recordings wait for the day's end too.
        EXPECT_EQ(Get(server.port, "/submissions/" + std::to_string(ids[0]) + "/recording").status, 403);
        const Answer html = Get(server.port, "/days/" + std::string(kDay) + ".html");
        EXPECT_EQ(html.status, 200);
        EXPECT_NE(html.text.find("<a href=\"/players/P"), std::string::npos);
        EXPECT_EQ(html.text.find("<th>Par</th>"), std::string::npos);
    }
    // Once the day's window has closed: the par, its plan and the recordings.
    Server after(database, kAfterTheDay, "day200-after");
    const Answer verdict = Get(after.port, "/submissions/" + std::to_string(ids[0]));
    EXPECT_TRUE(verdict.body.contains("par")) << verdict.text;
    EXPECT_NE(verdict.body["par_report"].get<std::string>().find("Par"), std::string::npos) << verdict.text;
    const Answer page = Get(after.port, "/days/" + std::string(kDay) + "?count=1");
    EXPECT_EQ(page.body["closed"], true);
    EXPECT_TRUE(page.body["rows"][0].contains("par"));
    const auto recording = ClientOf(after.port).Get("/submissions/" + std::to_string(ids[0]) + "/recording");
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->status, 200);
    EXPECT_EQ(recording->body, std::string(day.shifts[0].recording.begin(), day.shifts[0].recording.end()));
    EXPECT_NE(Get(after.port, "/days/" + std::string(kDay) + ".html").text.find("<th>Par</th>"), std::string::npos);
    // A shift of the closed day comes too late.
    const Answer late = Submit(after.port, "Late", SecretOf("Late"), day.shifts[1].recording);
    ASSERT_EQ(late.status, 202);
    BoardProcess verifier(VerifierArguments(database, {"--once"}), "day200-late");
    verifier.Wait();
    const json refused = VerdictOf(after.port, late.body["id"]);
    EXPECT_EQ(refused["refusal"], "outside-the-window") << refused.dump();
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> Flipped(std::vector<std::uint8_t> bytes) {
    bytes[bytes.size() / 2] ^= 0x10;
    return bytes;
}

TEST(BoardRefusals, EachRefusedSubmissionIsRefusedWithItsReason) {
    const DailyShift& shift = TwoHundredShifts().shifts[0];
    const std::string database = ScratchCluster::Get().NewDatabase("refusals");
    Server server(database);
    ASSERT_NE(server.port, 0) << server.process.Output();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> recording;
        std::optional<long> total;
        const char* refusal;
    };
    const Case cases[] = {
        {"a forged total", shift.recording, shift.totalDelay + 3, "total-differs"},
        {"a shift of another seed", PlayedShiftOf("TATRY", 1).recording, std::nullopt, "not-the-days-seed"},
        {"a shift without a seed", PlayedShiftOf("", 1).recording, std::nullopt, "not-the-days-seed"},
        {"a shift of a closed day", PlayedShiftOf("20260301", 1).recording, std::nullopt, "outside-the-window"},
        {"a shift of a day to come", PlayedShiftOf("20260310", 1).recording, std::nullopt, "outside-the-window"},
        {"a cut file", Cut(shift.recording), std::nullopt, "damaged"},
        {"a flipped byte", Flipped(shift.recording), std::nullopt, "damaged"},
        {"a key typed otherwise", WithAKeyChanged(shift.recording), std::nullopt, "out-of-step"},
        {"a recording of another version", OfVersion(shift.recording, "0.9.0"), std::nullopt, "other-version"},
        {"a shift quit at its start", QuitShiftOf(kSeed).recording, std::nullopt, "unfinished"},
        {"no recording at all", {}, std::nullopt, "damaged"},
    };
    std::vector<long> ids;
    for (const Case& c : cases) {
        const Answer a = Submit(server.port, "Refused", SecretOf("Refused"), c.recording, c.total);
        ASSERT_EQ(a.status, 202) << c.what << ": " << a.text;
        ids.push_back(a.body["id"]);
    }
    BoardProcess verifier(VerifierArguments(database, {"--once"}), "refusals-verifier");
    EXPECT_EQ(verifier.Wait(), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const json verdict = VerdictOf(server.port, ids[i]);
        EXPECT_EQ(verdict["state"], "refused") << cases[i].what << ": " << verdict.dump();
        EXPECT_EQ(verdict["refusal"], cases[i].refusal) << cases[i].what << ": " << verdict.dump();
        EXPECT_FALSE(verdict["why"].get<std::string>().empty()) << cases[i].what;
    }
    // Over the cap: a verifier whose cap a whole shift passes.
    const Answer capped = Submit(server.port, "Refused", SecretOf("Refused"), shift.recording);
    BoardProcess small(VerifierArguments(database, {"--once", "--most-events=1000"}), "refusals-capped");
    small.Wait();
    EXPECT_EQ(VerdictOf(server.port, capped.body["id"])["refusal"], "over-the-cap");
    // Refused at the door, without being stored: a wrong secret for a held name, a 10 MB body, a
    // recording larger than any shift's.
    const Answer wrong = Submit(server.port, "Refused", SecretOf("Another"), shift.recording);
    EXPECT_EQ(wrong.status, 403);
    EXPECT_EQ(wrong.body["refusal"], "name-held");
    const Answer huge = Submit(server.port, "Huge", SecretOf("Huge"), std::vector<std::uint8_t>(10u << 20, 'x'));
    EXPECT_TRUE(huge.status == 413 || huge.status == 0) << huge.status;
    if (huge.status == 413) {
        EXPECT_EQ(huge.body["refusal"], "too-large");
    }
    const Answer large = Submit(server.port, "Large", SecretOf("Large"), std::vector<std::uint8_t>(600u << 10, 'x'));
    EXPECT_EQ(large.status, 413);
    EXPECT_EQ(large.body["refusal"], "too-large");
    // None of them ranks; the history holds them all.
    EXPECT_EQ(Get(server.port, "/days/" + std::string(kDay)).body["entries"], 0);
    EXPECT_EQ(Get(server.port, "/players/Refused").body["submissions"].size(), ids.size() + 1);
    EXPECT_EQ(Get(server.port, "/players/Huge").body["submissions"].size(), 0u);
}

// The ids a verifier's output says it verified.
std::vector<long> VerifiedIn(const std::string& output) {
    std::vector<long> ids;
    const std::regex line("verified ([0-9]+) ");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
        ids.push_back(std::stol((*it)[1].str()));
    }
    return ids;
}

TEST(BoardFaults, VerifiersKilledAndPostgresAndTheServerRestartedLoseNothingAndVerifyNothingTwice) {
    const DayOfShifts& day = TwoHundredShifts();
    const std::string database = ScratchCluster::Get().NewDatabase("faults");
    std::optional<Server> server(std::in_place, database, kDuringTheDay, "faults-server-0");
    ASSERT_NE(server->port, 0) << server->process.Output();
    std::vector<std::unique_ptr<BoardProcess>> verifiers;
    int started = 0;
    auto startVerifier = [&] {
        verifiers.push_back(std::make_unique<BoardProcess>(VerifierArguments(database),
                                                           "faults-verifier-" + std::to_string(started++)));
    };
    startVerifier();
    startVerifier();
    std::vector<long> ids(day.shifts.size(), 0);
    int restarts = 0;
    for (std::size_t i = 0; i < day.shifts.size(); ++i) {
        // The faults, under the load of the submissions: every 25th a verifier killed mid-job and
        // another started, at 70 PostgreSQL restarted, at 130 it crashes, at 100 and 160 the
        // server restarted.
        if (i % 25 == 12) {
            verifiers[static_cast<std::size_t>(started - 2)]->Signal(SIGKILL);
            startVerifier();
        }
        if (i == 70) ScratchCluster::Get().Restart();
        if (i == 130) ScratchCluster::Get().Crash();
        if (i == 100 || i == 160) {
            server.reset();
            server.emplace(database, kDuringTheDay, "faults-server-" + std::to_string(++restarts));
            ASSERT_NE(server->port, 0) << server->process.Output();
        }
        // A submission that got no answer is sent again, as the game's player would.
        for (int tries = 0; tries < 100 && ids[i] == 0; ++tries) {
            const Answer a = Submit(server->port, day.players[i], SecretOf(day.players[i]), day.shifts[i].recording);
            if (a.status == 202) {
                ids[i] = a.body["id"];
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        ASSERT_NE(ids[i], 0) << "submission " << i << " never taken";
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const json verdict = VerdictOf(server->port, ids[i]);
        ASSERT_EQ(verdict["state"], "verified") << i << ": " << verdict.dump();
        EXPECT_EQ(verdict["total"], day.shifts[i].totalDelay);
    }
    // No verdict written twice, by the verifiers' own account.
    std::map<long, int> times;
    for (auto& v : verifiers) {
        v->Signal(SIGTERM);
        v->Wait();
        for (long id : VerifiedIn(v->Output())) ++times[id];
    }
    for (const auto& [id, n] : times) EXPECT_EQ(n, 1) << "submission " << id;
    // The same board as the day without faults.
    std::map<std::string, std::pair<long, long>> entries;
    for (std::size_t i = 0; i < ids.size(); ++i)
        entries.emplace(day.players[i], std::make_pair(day.shifts[i].totalDelay, ids[i]));
    std::vector<std::tuple<long, long, std::string>> expected;
    expected.reserve(entries.size());
    for (const auto& [player, e] : entries) expected.emplace_back(e.first, e.second, player);
    std::sort(expected.begin(), expected.end());
    const auto board = WholeBoard(server->port);
    ASSERT_EQ(board.size(), expected.size());
    for (std::size_t k = 0; k < board.size(); ++k) {
        EXPECT_EQ(std::get<0>(board[k]), std::get<2>(expected[k]));
        EXPECT_EQ(std::get<1>(board[k]), std::get<0>(expected[k]));
    }
}

// Bytes sent straight to the server's socket; the answer's first line, if any.
std::string RawExchange(int port, const std::string& bytes, int pauseMs = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "no connection";
    }
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    for (char c : bytes) {
        if (send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    // The first line of the answer, or what came before the server closed or the timeout.
    std::string answer;
    char buffer[4096];
    ssize_t n = 0;
    while (answer.find("\r\n") == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST(BoardEdge, BadRequestsAreAnsweredAndNeverTakeTheServerDown) {
    const std::string database = ScratchCluster::Get().NewDatabase("edge");
    Server server(database);
    ASSERT_NE(server.port, 0) << server.process.Output();
    struct Case {
        const char* what;
        std::string bytes;
        const char* status;  // the start of the answer's first line; "" no answer needed
    };
    const std::string longLine(200000, 'a');
    const Case cases[] = {
        {"garbage", "\x01\x02\x03 nonsense\r\n\r\n", "HTTP/1.1 400"},
        {"no version", "GET /\r\n\r\n", "HTTP/1.1 400"},
        {"a huge header", "GET /health HTTP/1.1\r\nHost: x\r\nX-Long: " + longLine + "\r\n\r\n", ""},
        {"a huge request line", "GET /" + longLine + " HTTP/1.1\r\nHost: x\r\n\r\n", ""},
        {"a body shorter than said", "POST /submissions HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nabc", ""},
        {"a length that is no number", "POST /submissions HTTP/1.1\r\nHost: x\r\nContent-Length: zz\r\n\r\n",
         "HTTP/1.1 400"},
        {"a body that is no form", "POST /submissions HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
         "HTTP/1.1 400"},
        {"a broken form",
         "POST /submissions HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=zz\r\nContent-Length: "
         "12\r\n\r\n--zz\r\nbroken",
         "HTTP/1.1 400"},
        {"an unknown page", "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
        {"a day that is no date", "GET /days/2026-02-31 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
        {"a page past any number", "GET /days/2026-03-07?from=99999999999 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400"},
        {"a name too long", "GET /players/ABCDEFGHIJKLMNOPQ HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
        {"a submission number too large", "GET /submissions/9999999999999999999999 HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 404"},
    };
    for (const Case& c : cases) {
        const std::string answer = RawExchange(server.port, c.bytes);
        if (c.status[0] != '\0') {
            EXPECT_EQ(answer.substr(0, std::string(c.status).size()), c.status) << c.what << ": " << answer;
        }
        EXPECT_EQ(Get(server.port, "/health").status, 200) << "after " << c.what;
    }
    // Bad forms: each field checked.
    const std::vector<std::uint8_t> recording(100, 'r');
    EXPECT_EQ(Submit(server.port, "", SecretOf("x"), recording).status, 400);
    EXPECT_EQ(Submit(server.port, "Bad Name", SecretOf("x"), recording).status, 400);
    EXPECT_EQ(Submit(server.port, "Żaba", SecretOf("x"), recording).status, 400);
    EXPECT_EQ(Submit(server.port, "ABCDEFGHIJKLMNOPQ", SecretOf("x"), recording).status, 400);
    EXPECT_EQ(Submit(server.port, "Short", "short", recording).status, 400);
    EXPECT_EQ(Submit(server.port, "Total", SecretOf("x"), recording, -5).status, 400);
    // Slow clients, a byte at a time, several at once: the others are served meanwhile.
    std::vector<std::thread> slow;
    slow.reserve(4);
    for (int i = 0; i < 4; ++i) {
        slow.emplace_back([&] { RawExchange(server.port, "GET /health HTTP/1.1\r\nHost: slow\r\n", 150); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Get(server.port, "/health").status, 200);
    for (std::thread& t : slow) t.join();
    EXPECT_TRUE(server.process.Running());
    EXPECT_EQ(Get(server.port, "/days/" + std::string(kDay)).status, 200);
}

// The game's side: /BOARD= /SUBMIT= sends a kept recording and prints its place, /BOARD= alone
// prints the day's board, the name and secret made once in the configuration folder; a board
// that cannot be reached, or refuses, is one line.
TEST(BoardGameSide, TheGameSubmitsARecordingPrintsItsPlaceAndTheBoard) {
    const DayOfShifts& day = TwoHundredShifts();
    const std::string database = ScratchCluster::Get().NewDatabase("gameside");
    Server server(database);
    ASSERT_NE(server.port, 0) << server.process.Output();
    BoardProcess verifier(VerifierArguments(database), "gameside-verifier");
    const std::string home = TestFolder() + "/home";
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);
    const std::string path = TestFolder() + "/gameside.rec";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(day.shifts[0].recording.data()),
               static_cast<std::streamsize>(day.shifts[0].recording.size()));
    // The day's board is that of the game's local date: the game under faketime for it (where a
    // library may be preloaded: not before the sanitizers' own).
    auto game = [&](const std::string& config, const std::string& arguments, bool onTheDay = false) {
        return RunCommand("env HOME='" + home + "' XDG_CONFIG_HOME='" + config + "' " +
                          (onTheDay ? "faketime '2026-03-07 12:00:00' '" : "'") + SEMATOR_GAME_PROGRAM + "' " +
                          arguments + " 2>&1");
    };
    const std::string mine = home + "/mine";
    // The day's board read just before: its count of entries (the server keeps it a second) must
    // not make the place "1 of 0".
    ASSERT_EQ(Get(server.port, "/days/2026-03-07").body["entries"], 0);
    const CommandRun first = game(mine, "/BOARD=" + url + " /SUBMIT=" + path + " /PLAYER=Anna");
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output, "semator: board: verified, total delay " + std::to_string(day.shifts[0].totalDelay) +
                                " minutes, place 1 of 1 on 2026-03-07\n");
    struct stat info {};
    ASSERT_EQ(stat((mine + "/semator/board").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The name is kept: the second shift of the day is practice.
    const CommandRun second = game(mine, "/board=" + url + " /submit=" + path);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("kept as practice"), std::string::npos) << second.output;
    if (!kUnderSanitizers) {
        const CommandRun board = game(mine, "/BOARD=" + url, true);
        EXPECT_EQ(board.code, 0) << board.output;
        EXPECT_NE(board.output.find("The shift of 2026-03-07: 1 entry\n"), std::string::npos) << board.output;
        EXPECT_NE(board.output.find("    1  Anna"), std::string::npos) << board.output;
    }
    // Another player's game with the same name: refused, in one line.
    const CommandRun other = game(home + "/other", "/BOARD=" + url + " /SUBMIT=" + path + " /PLAYER=Anna");
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(std::count(other.output.begin(), other.output.end(), '\n'), 1) << other.output;
    EXPECT_NE(other.output.find("held by another secret (choose another with /PLAYER=NAME)"), std::string::npos)
        << other.output;
    // A board that is not there, an address that is none, switches that do not go together.
    server.process.Signal(SIGKILL);
    server.process.Wait();
    const CommandRun gone = game(mine, "/BOARD=" + url + " /SUBMIT=" + path);
    EXPECT_EQ(gone.code, 1);
    EXPECT_EQ(std::count(gone.output.begin(), gone.output.end(), '\n'), 1) << gone.output;
    EXPECT_NE(gone.output.find("cannot be reached"), std::string::npos) << gone.output;
    for (const char* bad : {"/BOARD=ftp://x", "/BOARD=http://a/b?c", "/SUBMIT=x.rec", "/BOARD=http://x /SEED=ABC",
                            "/BOARD=http://x /DEMO", "/PLAYER=Anna", "/BOARD=http://x /PLAYER=Ann_a"}) {
        const CommandRun refused = game(mine, bad);
        EXPECT_NE(refused.code, 0) << bad;
        EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << bad << ": " << refused.output;
    }
}

}  // namespace
}  // namespace semator::testing
