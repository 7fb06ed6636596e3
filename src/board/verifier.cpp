/*
 * Works the queue in an endless loop: it takes a job, has Verify judge it and stores the verdict,
 * the store holding the row locked meanwhile. With an empty queue it waits for an announcement, or
 * returns 0 when run once. A StoreDown abandons the round, and the loop tries again after a pause.
 */
#include "board/verifier.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "board/store.h"

namespace semator::board {

namespace {

std::string DefaultName() {
    char host[256] = {};
    // The last byte is kept out of the call, so a name cut short still ends in zero.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return std::string(host) + ":" + std::to_string(getpid());
}

}  // namespace

int RunVerifier(const VerifierOptions& options) {
    const std::string name = options.name.empty() ? DefaultName() : options.name;
    Store store(options.database);
    bool tablesMade = false;
    bool down = false;
    for (;;) {
        try {
            if (!tablesMade) {
                store.MakeTables();
                tablesMade = true;
            }
            std::optional<Job> job = store.TakeJob();
            // TakeJob returning, even with no job, shows that PostgreSQL answers.
            if (down) {
                std::fprintf(stderr, "semator-board: verifier %s: PostgreSQL is back\n", name.c_str());
                down = false;
            }
            if (!job) {
                if (options.once) return 0;
                store.AwaitSubmission(500);
                continue;
            }
            Verdict verdict;
            // With mostAttempts 3, the fourth taking is refused without a replay, as having
            // stopped verifiers 3 times.
            if (job->attempt > options.mostAttempts) {
                verdict.refusal = Refusal::kOverTheCap;
                verdict.why = "it stopped the verifiers " + std::to_string(job->attempt - 1) + " times";
            } else {
                verdict = Verify(job->submission, options.cap);
            }
            if (store.Finish(*job, verdict, name)) {
                std::printf("verified %ld %s\n", job->id,
                            verdict.refusal ? std::string(RefusalWord(*verdict.refusal)).c_str() : "accepted");
                std::fflush(stdout);
            }
        } catch (const StoreDown& fault) {
            // Reported once per outage, not on each retry.
            if (!down)
                std::fprintf(stderr, "semator-board: verifier %s: PostgreSQL: %s\n", name.c_str(), fault.what.c_str());
            down = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
}

}  // namespace semator::board
