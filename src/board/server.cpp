/*
 * Serves the board over HTTP: takes recordings into the queue, and shows boards, submissions,
 * recordings and histories. Serve sets up libsodium, then the tables, then the routes, and last
 * the port. The routes that need the database run their Board method inside Guard, which turns a
 * lost database into a 503; such a method borrows a store from the pool and answers through Json,
 * Error or set_content. The threads share the options with their clock, which stay as they were at
 * the start, and two caches, of checked secrets and of entry counts, with a mutex each.
 */
#include "board/server.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "board/pages.h"
#include "board/secret.h"
#include "board/store_pool.h"

namespace semator::board {

namespace {

// A body larger than this is refused before it is read whole.
constexpr std::size_t kLargestBody = 1u << 20;
constexpr long kLongestPage = 1000;

void Json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& what) { Json(res, status, {{"error", what}}); }

// A number of a query's parameter, within bounds, or the fallback when it is not given; none when
// it is given and is no such number.
std::optional<long> NumberParam(const httplib::Request& req, const char* name, long fallback, long least, long most) {
    if (!req.has_param(name)) return fallback;
    const std::string text = req.get_param_value(name);
    // Nine digits fit a 32-bit long, so the sum cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) return std::nullopt;
    return value;
}

// Names whose secrets were checked lately, by a keyed hash of the secret: a player who submits
// again is not made to wait for the password hash.
class CheckedSecrets {
public:
    // The key is drawn anew for each object, so the digests are of use to this run alone.
    // libsodium has to be started before, as Serve does.
    CheckedSecrets() { crypto_generichash_keygen(key_); }
    bool Holds(const std::string& name, const std::string& secret) {
        const std::lock_guard lock(mutex_);
        auto found = checked_.find(name);
        // False may mean only that the name is not remembered; the caller then asks the stored
        // hash.
        return found != checked_.end() && found->second == Digest(secret);
    }
    void Add(const std::string& name, const std::string& secret) {
        const std::lock_guard lock(mutex_);
        // Emptying the whole map bounds the memory without tracking age; the price is one more
        // slow check for each name.
        if (checked_.size() > 100000) checked_.clear();
        checked_[name] = Digest(secret);
    }

private:
    std::string Digest(const std::string& secret) const {
        unsigned char out[32];
        crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), key_,
                           sizeof key_);
        // The digest is raw bytes and may hold zeros, so the length is given.
        return std::string(reinterpret_cast<const char*>(out), sizeof out);
    }
    unsigned char key_[crypto_generichash_KEYBYTES];
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> checked_;
};

// The number of entries of each day, counted again once a second at most: a count of a day of
// many entries costs more than the page shown, and a board a second behind is as good.
class EntryCounts {
public:
    long Of(Store& store, const Day& day) {
        // Taken before the query, so a slow count ages from its start.
        const auto now = std::chrono::steady_clock::now();
        {
            // The lock is let go before the query, so a slow count does not hold up other
            // requests. Two threads may then count the same day; the later one overwrites the
            // earlier.
            const std::lock_guard lock(mutex_);
            auto found = counted_.find(DayText(day));
            if (found != counted_.end() && now - found->second.second < std::chrono::seconds(1)) {
                return found->second.first;
            }
        }
        const long entries = store.EntriesOf(day);
        const std::lock_guard lock(mutex_);
        if (counted_.size() > 1000) counted_.clear();
        counted_[DayText(day)] = {entries, now};
        return entries;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<long, std::chrono::steady_clock::time_point>> counted_;
};

// The handlers of the pages and what they share. No handler holds more than one store at a time,
// and the pool is made for as many as the server has threads.
class Board {
public:
    explicit Board(const ServerOptions& options)
        : options_(options), pool_(options.database, static_cast<std::size_t>(options.threads)) {}

    // The handlers keep the this pointer, so the board must outlive the server. The patterns match
    // the whole path and bound what the methods parse: 18 digits fit a 64-bit long, so std::stol
    // does not throw.
    void Routes(httplib::Server& server) {
        server.Post("/submissions", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { Submit(req, res); });
        });
        server.Get(R"(/submissions/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { ShowSubmission(req, res); });
        });
        server.Get(R"(/submissions/(\d{1,18})/recording)", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { ShowRecording(req, res); });
        });
        server.Get(
            R"(/days/(\d{4}-\d{2}-\d{2}|today)(\.html)?)",
            [this](const httplib::Request& req, httplib::Response& res) { Guard(res, [&] { ShowBoard(req, res); }); });
        server.Get(R"(/players/([A-Za-z0-9]{1,16}))", [this](const httplib::Request& req, httplib::Response& res) {
            Guard(res, [&] { ShowHistory(req, res); });
        });
        server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/days/today.html");
        });
        // Touches no store, so it answers while the database is down.
        server.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
            Json(res, 200, {{"now", InstantText(options_.clock.Now())}});
        });
    }

private:
    // An exception other than StoreDown passes through to the exception handler set in Serve and
    // becomes a 500.
    template <typename Work>
    void Guard(httplib::Response& res, Work&& work) {
        try {
            work();
        } catch (const StoreDown& down) {
            std::fprintf(stderr, "semator-board: PostgreSQL: %s\n", down.what.c_str());
            res.set_header("Retry-After", "1");
            Error(res, 503, "the board's database cannot be reached; try again");
        }
    }

    // The closing instant itself counts as closed, matching Window::Holds; a day whose window has
    // not opened yet is not closed.
    bool Closed(const Day& day) const { return options_.clock.Now() >= WindowOf(day).closes; }

    // Checks run from cheap to dear: the form, the fields, their sizes, and only then a store and
    // the secret. What is in the recording is not looked at; that is left to the verifiers, so a
    // broken recording is queued too.
    void Submit(const httplib::Request& req, httplib::Response& res) {
        if (!req.is_multipart_form_data()) {
            Error(res, 400, "a submission is a multipart form: name, secret, recording, and total if known");
            return;
        }
        const std::string name = req.has_file("name") ? req.get_file_value("name").content : "";
        const std::string secret = req.has_file("secret") ? req.get_file_value("secret").content : "";
        if (!IsPlayerName(name)) {
            Error(res, 400, "the name is 1 to 16 letters and digits");
            return;
        }
        if (!IsSecret(secret)) {
            Error(res, 400, "the secret is 16 to 128 printable ASCII characters");
            return;
        }
        if (!req.has_file("recording")) {
            Error(res, 400, "the submission holds no recording");
            return;
        }
        const std::string& recording = req.get_file_value("recording").content;
        if (recording.size() > kLargestSubmission) {
            Json(res, 413,
                 {{"refusal", RefusalWord(Refusal::kTooLarge)},
                  {"why", "a recording of a shift has at most " + std::to_string(kLargestSubmission) + " bytes"}});
            return;
        }
        NewSubmission submission;
        submission.player = name;
        // Read before waiting for a store and a password hash, so neither makes the submission
        // count as later than it came.
        submission.receivedAt = options_.clock.Now();
        if (req.has_file("total")) {
            const std::string total = req.get_file_value("total").content;
            if (total.empty() || total.size() > 6 || total.find_first_not_of("0123456789") != std::string::npos) {
                Error(res, 400, "the total is a number of minutes");
                return;
            }
            submission.claimedTotal = std::stol(total);
        }
        submission.recording.assign(recording.begin(), recording.end());
        auto store = pool_.Borrow();
        // Comes before the insert, so a wrong secret leaves nothing in the queue.
        if (!CheckName(*store.operator->(), name, secret)) {
            Json(res, 403,
                 {{"refusal", RefusalWord(Refusal::kNameHeld)},
                  {"why", "the name " + name + " is held by another secret"}});
            return;
        }
        const long id = store->AddSubmission(submission);
        res.set_header("Location", "/submissions/" + std::to_string(id));
        // 202, not 201: the verdict is still to come, and the Location is where to ask for it.
        Json(res, 202, {{"id", id}, {"state", "queued"}});
    }

    // The name is the secret's: claimed now, or held by it already.
    bool CheckName(Store& store, const std::string& name, const std::string& secret) {
        if (checked_.Holds(name, secret)) return true;
        std::optional<std::string> hash = store.HashOfName(name);
        if (!hash) {
            const std::optional<std::string> made = HashSecret(secret);
            // Thrown as StoreDown so that Guard answers 503 and the player may try again.
            if (!made) throw StoreDown{"the secret could not be hashed"};
            // Hashing takes time and the name may be gone by now, so the claim decides, not the
            // earlier look. A player who loses the race is checked against the winner's hash, as
            // on a name long held.
            if (store.ClaimName(name, *made)) {
                checked_.Add(name, secret);
                return true;
            }
            hash = store.HashOfName(name);  // another claimed it meanwhile
            if (!hash) return false;
        }
        if (!SecretMatches(*hash, secret)) return false;
        checked_.Add(name, secret);
        return true;
    }

    void ShowSubmission(const httplib::Request& req, httplib::Response& res) {
        auto store = pool_.Borrow();
        const std::optional<SubmissionView> view = store->SubmissionOf(std::stol(req.matches[1].str()));
        if (!view) {
            Error(res, 404, "no such submission");
            return;
        }
        // A submission without a day counts as open, so its par is left out.
        Json(res, 200, SubmissionJson(*view, view->day && Closed(*view->day)));
    }

    void ShowRecording(const httplib::Request& req, httplib::Response& res) {
        auto store = pool_.Borrow();
        const long id = std::stol(req.matches[1].str());
        const std::optional<SubmissionView> view = store->SubmissionOf(id);
        // One answer for an unknown number, an unverified submission and one without a day.
        if (!view || view->state != "verified" || !view->day) {
            Error(res, 404, "no verified shift of that number");
            return;
        }
        // While the window is open others may still submit, and a recording would show them a
        // finished shift.
        if (!Closed(*view->day)) {
            Error(res, 403,
                  "the recordings of " + DayText(*view->day) + " are shown once its window has closed, at " +
                      InstantText(WindowOf(*view->day).closes));
            return;
        }
        const auto bytes = store->RecordingOf(id);
        if (!bytes) {
            Error(res, 404, "no such submission");
            return;
        }
        res.set_header("Content-Disposition", "attachment; filename=\"shift-" + std::to_string(id) + ".rec\"");
        // Built from both ends of the data, so zero bytes survive.
        res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
    }

    void ShowBoard(const httplib::Request& req, httplib::Response& res) {
        const std::string which = req.matches[1].str();
        // Today is the date at UTC on the board's clock, so --now moves it. The route lets
        // 2025-02-30 through, and ParseDay turns it away.
        const std::optional<Day> day = which == "today" ? UtcDayOf(options_.clock.Now()) : ParseDay(which);
        if (!day) {
            Error(res, 404, "no such date");
            return;
        }
        const std::optional<long> from = NumberParam(req, "from", 1, 1, 100'000'000);
        const std::optional<long> count = NumberParam(req, "count", 100, 1, kLongestPage);
        if (!from || !count) {
            Error(res, 400, "from is a place (1 the first) and count a number of rows up to 1000");
            return;
        }
        auto store = pool_.Borrow();
        BoardPage page = store->BoardOf(*day, *from, *count);
        // A count up to a second old never says fewer entries than the rows just read show.
        page.entries = std::max(counts_.Of(*store.operator->(), *day), *from - 1 + static_cast<long>(page.rows.size()));
        const bool closed = Closed(*day);
        // The second group of the route is ".html" or empty, and chooses the form of the answer.
        if (req.matches[2].length() > 0) {
            res.set_content(BoardHtml(*day, page, closed, *from, *count), "text/html; charset=utf-8");
        } else {
            Json(res, 200, BoardJson(*day, page, closed, *from));
        }
    }

    void ShowHistory(const httplib::Request& req, httplib::Response& res) {
        const std::string player = req.matches[1].str();
        auto store = pool_.Borrow();
        std::vector<nlohmann::json> submissions;
        // At most 100 submissions are asked for, each judged by its own day.
        for (const SubmissionView& v : store->HistoryOf(player, 100)) {
            submissions.push_back(SubmissionJson(v, v.day && Closed(*v.day)));
        }
        Json(res, 200, HistoryJson(player, submissions));
    }

    ServerOptions options_;
    StorePool pool_;
    CheckedSecrets checked_;
    EntryCounts counts_;
};

}  // namespace

int Serve(const ServerOptions& options) {
    // Has to come before the board, whose CheckedSecrets draws its key from libsodium at once.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "semator-board: libsodium does not start\n");
        return 1;
    }
    // Declared before the server, so destroyed after it; the routes point into it.
    Board board(options);
    {
        // The tables first: a server that cannot reach PostgreSQL yet waits for it.
        Store store(options.database);
        // Tries again after 200 milliseconds, without end, but reports just the first failure.
        for (int tries = 0;; ++tries) {
            try {
                store.MakeTables();
                break;
            } catch (const StoreDown& down) {
                if (tries == 0) std::fprintf(stderr, "semator-board: waiting for PostgreSQL: %s\n", down.what.c_str());
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
    }
    httplib::Server server;
    const int threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Answers go out at once, not held back for more to send with them.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kLargestBody);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);
    // Runs for error statuses, also those the handlers set; a body means the answer is already
    // written. What is left comes from the library, such as an unknown path or a body over the
    // limit.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) {
            Json(res, 413,
                 {{"refusal", RefusalWord(Refusal::kTooLarge)},
                  {"why", "the body is larger than " + std::to_string(kLargestBody) + " bytes"}});
        } else {
            Error(res, res.status, res.status == 404 ? "no such page" : "the request is not understood");
        }
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
        Error(res, 500, "the board failed to answer");
    });
    board.Routes(server);
    // With port 0 the system picks one and this already binds it, or gives a negative number; a
    // fixed port is bound in the next step.
    const int port = options.port == 0 ? server.bind_to_any_port(options.host) : options.port;
    if (options.port != 0 && !server.bind_to_port(options.host, options.port)) {
        std::fprintf(stderr, "semator-board: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    if (port < 0) {
        std::fprintf(stderr, "semator-board: cannot listen on %s\n", options.host.c_str());
        return 1;
    }
    std::printf("semator-board: listening on http://%s:%d/\n", options.host.c_str(), port);
    // Output to a pipe is otherwise held back, and a script that asked for port 0 learns the port
    // from this line.
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}

}  // namespace semator::board
