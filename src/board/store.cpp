/*
 * Keeps the board's rows in PostgreSQL and makes of them the queue that verifiers work through.
 * The calls that query run inside Guarded, which turns PostgreSQL's failures into StoreDown and
 * drops the connection through Broke, so that the next Db() opens a new one. A job's life spans
 * two calls: TakeJob leaves its transaction open with the row locked, and Finish or GiveBack ends
 * it. While it is open the main connection can take no second transaction, so the calls that begin
 * their own on it must wait until the job is ended.
 */
#include "board/store.h"

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

namespace semator::board {

namespace {

// IF NOT EXISTS leaves a table that is already there as it is, so a column changed here does not
// reach an existing database. The partial index submissions_queued holds just the queued rows,
// which keeps TakeJob's search short however many verdicts pile up.
constexpr const char* kTables = R"(
CREATE TABLE IF NOT EXISTS players (
    name text PRIMARY KEY,
    secret_hash text NOT NULL,
    claimed_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE IF NOT EXISTS submissions (
    id bigserial PRIMARY KEY,
    player text NOT NULL REFERENCES players (name),
    received_at timestamptz NOT NULL,
    claimed_total integer,
    recording bytea NOT NULL,
    state text NOT NULL DEFAULT 'queued' CHECK (state IN ('queued', 'verified', 'refused')),
    seed text NOT NULL DEFAULT '',
    day date,
    total integer,
    trains jsonb,
    par integer,
    par_report text NOT NULL DEFAULT '',
    refusal text NOT NULL DEFAULT '',
    why text NOT NULL DEFAULT '',
    verified_at timestamptz,
    verified_by text NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS submissions_queued ON submissions (id) WHERE state = 'queued';
CREATE INDEX IF NOT EXISTS submissions_of_player ON submissions (player, id);
-- No reference to submissions: its check would wait for the lock of the job being counted.
CREATE TABLE IF NOT EXISTS attempts (
    submission_id bigint PRIMARY KEY,
    count integer NOT NULL
);
CREATE TABLE IF NOT EXISTS entries (
    day date NOT NULL,
    player text NOT NULL,
    submission_id bigint NOT NULL REFERENCES submissions (id),
    total integer NOT NULL,
    received_at timestamptz NOT NULL,
    PRIMARY KEY (day, player)
);
-- Ranked by the total, then by the earlier submission: the order in which the database took them,
-- one order for every server whatever their clocks say.
CREATE INDEX IF NOT EXISTS entries_ranked ON entries (day, total, submission_id);
)";

// The columns of a submission as SubmissionView reads them, with its place when it is an entry.
constexpr const char* kSubmissionColumns = R"(
    s.id, s.player, extract(epoch FROM s.received_at)::bigint, s.state, s.seed, coalesce(s.day::text, ''),
    s.total, s.par, s.par_report, s.refusal, s.why, coalesce(s.trains::text, ''),
    e.submission_id IS NOT NULL,
    CASE WHEN e.submission_id IS NULL THEN NULL ELSE (
        SELECT count(*) + 1 FROM entries o WHERE o.day = e.day
           AND (o.total, o.submission_id) < (e.total, e.submission_id)) END
)";

// The queries cast the epoch to bigint, so times come back in whole seconds.
Instant InstantOfEpoch(long long seconds) { return Instant{std::chrono::seconds(seconds)}; }

// Null is tested first because as<long>() throws on it; a total or a par is null until a verdict
// is stored.
std::optional<long> OptionalLong(const pqxx::field& f) {
    if (f.is_null()) return std::nullopt;
    return f.as<long>();
}

// Reads by position, so the order here and in kSubmissionColumns must change together. The query
// turns a null day or null trains into empty text, since reading a null as a string would throw.
SubmissionView ViewOf(const pqxx::row& r) {
    SubmissionView v;
    v.id = r[0].as<long>();
    v.player = r[1].as<std::string>();
    v.receivedAt = InstantOfEpoch(r[2].as<long long>());
    v.state = r[3].as<std::string>();
    v.seedCode = r[4].as<std::string>();
    v.day = ParseDay(r[5].as<std::string>());
    v.total = OptionalLong(r[6]);
    v.par = OptionalLong(r[7]);
    v.parReport = r[8].as<std::string>();
    v.refusal = r[9].as<std::string>();
    v.why = r[10].as<std::string>();
    v.trainsJson = r[11].as<std::string>();
    v.entry = r[12].as<bool>();
    // Null unless the submission is the entry. Otherwise it is one more than the entries ahead by
    // (total, id): with (38, 9), (41, 5) and (41, 7) on a day, submission 7 has two ahead and
    // place 3, so equal totals never share a place.
    v.place = OptionalLong(r[13]);
    return v;
}

// What libpq says, on one line: its messages run over several.
std::string OneLine(const char* what) {
    // Turns "failed\n\tIs it running?\n" into "failed Is it running?": the line break becomes a
    // space, the tab after it is dropped, and the space left by the last break is trimmed at the
    // end.
    std::string line;
    for (const char* c = what; *c != '\0'; ++c) {
        const bool blank = *c == '\n' || *c == '\t' || *c == '\r';
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : *c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A timestamp as PostgreSQL takes it.
std::string TimestampOf(Instant at) { return InstantText(at); }

}  // namespace

// Everything that lives and dies with one session is kept together, so that dropping this object
// forgets it all at once. The job is declared after the connection it runs on and is therefore
// destroyed before it, as a libpqxx transaction must be.
struct Store::Connections {
    explicit Connections(const std::string& connection) : main(connection) {}
    pqxx::connection main;
    std::unique_ptr<pqxx::connection> side;  // attempts are counted outside the job's transaction
    std::unique_ptr<pqxx::work> job;         // the transaction that holds the job taken
    // LISTEN lasts as long as the session; a new Connections starts at false, so AwaitSubmission
    // asks again after a reconnect.
    bool listening = false;
};

// Only keeps the string: the connection is opened by the first Db(), so a Store can be made while
// PostgreSQL is down.
Store::Store(std::string connection) : connection_(std::move(connection)) {}

// Defined here because unique_ptr needs the whole of Connections to delete it, and the header only
// declares it.
Store::~Store() = default;

// Opens the connection when there is none. The reference is good until the next Broke, so callers
// fetch it anew in each call.
Store::Connections& Store::Db() {
    // Finds a connection already known to be closed; one that died unnoticed shows itself in the
    // next query, and Guarded handles it.
    if (db_ && !db_->main.is_open()) Broke();
    if (!db_) {
        try {
            db_ = std::make_unique<Connections>(connection_);
        } catch (const std::exception& e) {
            // StoreDown does not derive from libpqxx's exceptions, so it passes through the
            // handlers of Guarded unchanged.
            throw StoreDown{OneLine(e.what())};
        }
    }
    return *db_;
}

// The job goes first, because its transaction refers to the connection. PostgreSQL then rolls it
// back and the row's lock is released.
void Store::Broke() {
    if (db_) db_->job.reset();
    db_.reset();
}

// Runs the work on the connection; a connection that broke or a failure of PostgreSQL is thrown
// as StoreDown, the connection made again next time.
template <typename Work>
auto Guarded(Store& store, void (Store::*broke)(), Work&& work) -> decltype(work()) {
    // The handlers for particular errors stand before pqxx::failure, their base, which would
    // otherwise catch them first. Exceptions outside that family, such as a failed conversion or a
    // misuse of the library, pass through and leave the connection in place.
    try {
        return work();
    } catch (const pqxx::broken_connection& e) {
        (store.*broke)();
        throw StoreDown{OneLine(e.what())};
    } catch (const pqxx::in_doubt_error& e) {
        (store.*broke)();
        // Here the connection was lost during a commit, so the work may have been stored although
        // the caller is told StoreDown.
        throw StoreDown{OneLine(e.what())};
    } catch (const pqxx::sql_error& e) {
        // A server shutting down answers with an error before the connection goes.
        (store.*broke)();
        throw StoreDown{OneLine(e.what())};
    } catch (const pqxx::failure& e) {
        (store.*broke)();
        throw StoreDown{OneLine(e.what())};
    }
}

void Store::MakeTables() {
    Guarded(*this, &Store::Broke, [&] {
        pqxx::work w(Db().main);
        // Creating the same table from two processes at once can fail even with IF NOT EXISTS. The
        // lock makes them take turns, as long as they all use this number, and it is released when
        // the transaction ends.
        w.exec("SELECT pg_advisory_xact_lock(2424)");
        w.exec(kTables);
        w.commit();
    });
}

std::optional<std::string> Store::HashOfName(const std::string& name) {
    return Guarded(*this, &Store::Broke, [&]() -> std::optional<std::string> {
        // A read transaction has nothing to commit; leaving the scope ends it.
        pqxx::read_transaction w(Db().main);
        const pqxx::result r = w.exec_params("SELECT secret_hash FROM players WHERE name = $1", name);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::string>();
    });
}

// The primary key decides between two servers claiming at once: the insert that loses returns no
// row. A name already held gives false even when the hash is the same, so a returning player is
// recognised through HashOfName.
bool Store::ClaimName(const std::string& name, const std::string& hash) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::work w(Db().main);
        const pqxx::result r = w.exec_params(
            "INSERT INTO players (name, secret_hash) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING RETURNING name",
            name, hash);
        w.commit();
        return !r.empty();
    });
}

// The player must have been claimed before, or the foreign key rejects the row and the caller gets
// StoreDown.
long Store::AddSubmission(const NewSubmission& s, std::optional<Refusal> refusal, const std::string& why) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::work w(Db().main);
        // An absent total travels as empty text, which NULLIF makes null in the query; a total of
        // 37 travels as '37' and is cast back to an integer.
        const std::string claimed = s.claimedTotal ? std::to_string(*s.claimedTotal) : std::string();
        const pqxx::result r = w.exec_params(
            "INSERT INTO submissions (player, received_at, claimed_total, recording, state, refusal, why, verified_at) "
            "VALUES ($1, $2::timestamptz, NULLIF($3, '')::integer, $4, $5, $6, $7, "
            "CASE WHEN $5 = 'refused' THEN now() END) RETURNING id",
            s.player, TimestampOf(s.receivedAt), claimed, pqxx::binarystring(s.recording.data(), s.recording.size()),
            refusal ? "refused" : "queued", refusal ? std::string(RefusalWord(*refusal)) : std::string(), why);
        // PostgreSQL delivers the notice at the commit, so a verifier woken by it can already see
        // the row. A submission refused at once needs no verifier and wakes none.
        if (!refusal) w.exec("NOTIFY semator_submissions");
        w.commit();
        return r[0][0].as<long>();
    });
}

// The row lock is what marks a job as taken; its state stays 'queued'. A verifier that dies thus
// needs no cleaning up after: its session ends, the lock goes and the row can be taken again.
std::optional<Job> Store::TakeJob() {
    return Guarded(*this, &Store::Broke, [&]() -> std::optional<Job> {
        Connections& db = Db();
        // A job left over is rolled back before the new transaction is made, because a connection
        // allows one at a time and a plain assignment would build the new one first.
        db.job.reset();
        db.job = std::make_unique<pqxx::work>(db.main);
        // SKIP LOCKED passes over rows other verifiers hold instead of waiting for them, so
        // several of them work side by side on different rows.
        const pqxx::result r = db.job->exec(
            "SELECT id, player, extract(epoch FROM received_at)::bigint, claimed_total, recording FROM submissions "
            "WHERE state = 'queued' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
        // The transaction is ended here so that AwaitSubmission finds the connection free.
        if (r.empty()) {
            db.job->commit();
            db.job.reset();
            return std::nullopt;
        }
        Job job;
        job.id = r[0][0].as<long>();
        job.player = r[0][1].as<std::string>();
        job.submission.receivedAt = InstantOfEpoch(r[0][2].as<long long>());
        job.submission.claimedTotal = OptionalLong(r[0][3]);
        const pqxx::binarystring bytes(r[0][4]);
        job.submission.recording.assign(bytes.data(), bytes.data() + bytes.size());
        // The attempt is counted and committed at once on a connection of its own, so that a
        // recording that stops every verifier that takes it is known, and refused, in the end.
        if (!db.side || !db.side->is_open()) db.side = std::make_unique<pqxx::connection>(connection_);
        pqxx::work side(*db.side);
        const pqxx::result counted = side.exec_params(
            "INSERT INTO attempts (submission_id, count) VALUES ($1, 1) ON CONFLICT (submission_id) "
            "DO UPDATE SET count = attempts.count + 1 RETURNING count",
            job.id);
        side.commit();
        // The first taking inserts 1, and later ones add to it: a recording that ended two
        // verifiers comes back with 3.
        job.attempt = counted[0][0].as<int>();
        return job;
    });
}

// Must be given the job that TakeJob last returned, since the verdict is written in the
// transaction still open from then.
bool Store::Finish(const Job& job, const Verdict& verdict, const std::string& verifier) {
    if (!db_ || !db_->job) return false;
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::work& w = *db_->job;
        nlohmann::json trains = nlohmann::json::array();
        // Makes pairs, such as [[3,0],[0,2]] for a first train 3 ticks late in and a second 2
        // ticks late out.
        for (const TrainLateness& t : verdict.trains) trains.push_back({t.arrival, t.departure});
        const std::string day = verdict.day ? DayText(*verdict.day) : std::string();
        const bool accepted = !verdict.refusal;
        // A refusal is stored with whatever was found before it; figures never reached are stored
        // as zero, not null. The test on the state keeps a row that already has a verdict from
        // getting another.
        const pqxx::result updated = w.exec_params(
            "UPDATE submissions SET state = $2, seed = $3, day = NULLIF($4, '')::date, total = $5, trains = $6::jsonb, "
            "par = $7, par_report = $8, refusal = $9, why = $10, verified_at = now(), verified_by = $11 "
            "WHERE id = $1 AND state = 'queued' RETURNING id",
            job.id, accepted ? "verified" : "refused", verdict.seedCode, day, verdict.total, trains.dump(), verdict.par,
            verdict.parReport, verdict.refusal ? std::string(RefusalWord(*verdict.refusal)) : std::string(),
            verdict.why, verifier);
        if (updated.empty()) {
            w.abort();
            db_->job.reset();
            return false;
        }
        // If submission 12 is verified first it becomes the entry, and 9 then replaces it because
        // 9 < 12; in the other order the update's condition fails and 9 stays.
        if (accepted) {
            // The player's first whole shift of the day ranks: an earlier one verified later
            // takes the place of a later one.
            w.exec_params(
                "INSERT INTO entries (day, player, submission_id, total, received_at) "
                "VALUES ($1::date, $2, $3, $4, $5::timestamptz) ON CONFLICT (day, player) DO UPDATE "
                "SET submission_id = EXCLUDED.submission_id, total = EXCLUDED.total, received_at = "
                "EXCLUDED.received_at "
                "WHERE EXCLUDED.submission_id < entries.submission_id",
                day, job.player, job.id, verdict.total, TimestampOf(job.submission.receivedAt));
        }
        // The verdict and the entry become visible together, and the row's lock is released.
        w.commit();
        db_->job.reset();
        return true;
    });
}

// The rollback frees the row at once, but the attempt stays counted, having been committed on the
// side connection. If the rollback fails, dropping the connection frees the row instead.
void Store::GiveBack() {
    if (!db_ || !db_->job) return;
    try {
        db_->job->abort();
        db_->job.reset();
    } catch (const std::exception&) {
        Broke();
    }
}

// Call it with no job open. A submission added before LISTEN took effect goes unannounced, so the
// caller must look at the queue again even when the wait just runs out.
void Store::AwaitSubmission(int milliseconds) {
    Guarded(*this, &Store::Broke, [&] {
        Connections& db = Db();
        if (!db.listening) {
            // Outside a transaction block LISTEN takes effect at once. The inner scope ends this
            // object before the wait, as libpqxx holds notices back while a transaction is open.
            pqxx::nontransaction n(db.main);
            n.exec("LISTEN semator_submissions");
            db.listening = true;
        }
        // Split into seconds and microseconds: 1500 becomes 1 and 500000.
        db.main.await_notification(milliseconds / 1000, (milliseconds % 1000) * 1000L);
    });
}

std::optional<SubmissionView> Store::SubmissionOf(long id) {
    return Guarded(*this, &Store::Broke, [&]() -> std::optional<SubmissionView> {
        pqxx::read_transaction w(Db().main);
        // The left join keeps submissions that are no entry: queued, refused, or behind an earlier
        // one of the same day.
        const pqxx::result r = w.exec_params(std::string("SELECT ") + kSubmissionColumns +
                                                 " FROM submissions s LEFT JOIN entries e ON e.submission_id = s.id "
                                                 "WHERE s.id = $1",
                                             id);
        if (r.empty()) return std::nullopt;
        return ViewOf(r[0]);
    });
}

// Gives the bytes whatever the submission's state or day; whether they may be shown yet is for the
// caller to decide.
std::optional<std::vector<std::uint8_t>> Store::RecordingOf(long id) {
    return Guarded(*this, &Store::Broke, [&]() -> std::optional<std::vector<std::uint8_t>> {
        pqxx::read_transaction w(Db().main);
        const pqxx::result r = w.exec_params("SELECT recording FROM submissions WHERE id = $1", id);
        if (r.empty()) return std::nullopt;
        const pqxx::binarystring bytes(r[0][0]);
        return std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.size());
    });
}

// Places start at 1. With from 51 and count 50 the query skips 50 rows and the page holds places
// 51 to 100; a from below 1 makes a negative OFFSET, which PostgreSQL rejects.
BoardPage Store::BoardOf(const Day& day, long from, long count) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::read_transaction w(Db().main);
        BoardPage page;
        const std::string date = DayText(day);
        const pqxx::result r = w.exec_params(
            // The page found in the index alone, however deep; its rows then by their keys.
            "SELECT s.player, s.total, s.id, extract(epoch FROM s.received_at)::bigint, s.par FROM "
            "(SELECT submission_id, total FROM entries WHERE day = $1::date ORDER BY total, submission_id "
            "LIMIT $2 OFFSET $3) page JOIN submissions s ON s.id = page.submission_id "
            "ORDER BY page.total, page.submission_id",
            date, count, from - 1);
        // Counting on from the first place agrees with the place in SubmissionView, because both
        // follow the total and then the id.
        long place = from;
        for (const pqxx::row& row : r) {
            BoardRow b;
            b.place = place++;
            b.player = row[0].as<std::string>();
            b.total = row[1].as<long>();
            b.submission = row[2].as<long>();
            b.receivedAt = InstantOfEpoch(row[3].as<long long>());
            b.par = OptionalLong(row[4]);
            page.rows.push_back(std::move(b));
        }
        return page;
    });
}

std::vector<SubmissionView> Store::HistoryOf(const std::string& player, long count) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::read_transaction w(Db().main);
        // Newest means the highest id, the order in which the database took them, not the time
        // received.
        const pqxx::result r = w.exec_params(std::string("SELECT ") + kSubmissionColumns +
                                                 " FROM submissions s LEFT JOIN entries e ON e.submission_id = s.id "
                                                 "WHERE s.player = $1 ORDER BY s.id DESC LIMIT $2",
                                             player, count);
        std::vector<SubmissionView> views;
        for (const pqxx::row& row : r) views.push_back(ViewOf(row));
        return views;
    });
}

// Runs in a transaction apart from BoardOf's, so an entry stored between the two calls can make
// the count and the page differ.
long Store::EntriesOf(const Day& day) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::read_transaction w(Db().main);
        return w.exec_params("SELECT count(*) FROM entries WHERE day = $1::date", DayText(day))[0][0].as<long>();
    });
}

long Store::CountInState(const std::string& state) {
    return Guarded(*this, &Store::Broke, [&] {
        pqxx::read_transaction w(Db().main);
        return w.exec_params("SELECT count(*) FROM submissions WHERE state = $1", state)[0][0].as<long>();
    });
}

}  // namespace semator::board
