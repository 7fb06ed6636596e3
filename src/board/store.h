#pragma once
// The board's PostgreSQL: the players and the hashes of their secrets, the submissions with their
// recordings, the queue of those still to verify, their verdicts, and the entries of each day (a
// player's first whole shift of it). Every query is parameterised. A Store is one connection,
// made again after it broke; it is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/day_window.h"
#include "board/verdict.h"

namespace semator::board {

// The store could not reach PostgreSQL, or PostgreSQL failed the work: say so and try later.
struct StoreDown {
    std::string what;
};

struct NewSubmission {
    std::string player;
    Instant receivedAt;
    std::optional<long> claimedTotal;
    std::vector<std::uint8_t> recording;
};

// A queued submission taken by a verifier, locked until its verdict is stored.
struct Job {
    long id = 0;
    std::string player;
    Submission submission;
    int attempt = 0;  // 1 the first time a verifier takes it
};

struct SubmissionView {
    long id = 0;
    std::string player;
    Instant receivedAt;
    std::string state;  // "queued", "verified", "refused"
    std::string seedCode;
    std::optional<Day> day;
    std::optional<long> total;
    std::optional<long> par;
    std::string parReport;
    std::string refusal;  // its word
    std::string why;
    std::string trainsJson;  // [[arrival ticks, departure ticks], ...]
    bool entry = false;      // the player's entry of the day
    std::optional<long> place;
};

struct BoardRow {
    long place = 0;
    std::string player;
    long total = 0;
    long submission = 0;
    Instant receivedAt;
    std::optional<long> par;
};

struct BoardPage {
    long entries = 0;  // on the whole board of the day (filled in by the caller)
    std::vector<BoardRow> rows;
};

class Store {
public:
    explicit Store(std::string connection);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The tables, made if they are not there yet (by one process at a time).
    void MakeTables();

    // The hash that holds the name, if it is held.
    std::optional<std::string> HashOfName(const std::string& name);
    // Claims the name for the hash: false when another claimed it first.
    bool ClaimName(const std::string& name, const std::string& hash);
    // Stores the submission, queued (or refused at once with the reason); its id.
    long AddSubmission(const NewSubmission& submission, std::optional<Refusal> refusal = std::nullopt,
                       const std::string& why = "");

    // Takes the oldest queued submission no other verifier holds, and counts the attempt; none
    // when the queue is empty. The job stays locked until Finish or until the connection ends
    // (then it is queued again).
    std::optional<Job> TakeJob();
    // Stores the verdict of the job taken, and its entry, in one commit; false when the job was no
    // longer this store's to finish (its connection broke meanwhile).
    bool Finish(const Job& job, const Verdict& verdict, const std::string& verifier);
    // Gives the job back to the queue.
    void GiveBack();
    // Waits up to the milliseconds for a new submission to be announced.
    void AwaitSubmission(int milliseconds);

    std::optional<SubmissionView> SubmissionOf(long id);
    std::optional<std::vector<std::uint8_t>> RecordingOf(long id);
    // A page of the board of the day, from the place `from` (1 the first), `count` rows (its
    // entries not counted: EntriesOf).
    BoardPage BoardOf(const Day& day, long from, long count);
    // The entries on the board of the day.
    long EntriesOf(const Day& day);
    // The player's submissions, newest first, at most count.
    std::vector<SubmissionView> HistoryOf(const std::string& player, long count);
    // Submissions by state: "queued", "verified", "refused".
    long CountInState(const std::string& state);

    // The connections broke: made again next time, the job taken (if any) given up.
    void Broke();

private:
    struct Connections;  // PostgreSQL's, kept out of this header
    Connections& Db();

    std::string connection_;
    std::unique_ptr<Connections> db_;
};

}  // namespace semator::board
