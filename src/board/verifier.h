#pragma once
// A verifier: takes the queued submissions one by one from PostgreSQL (any number of verifiers,
// on any host, each its own), replays each with the game's own code and stores its verdict. A
// verifier that stops mid-job loses nothing: its job's lock goes with its connection, and the job
// is taken again by the next.

#include <cstdint>
#include <string>

#include "board/verdict.h"

namespace semator::board {

struct VerifierOptions {
    std::string database;
    std::string name;  // stored with each verdict: "host:pid" unless given
    WorkCap cap;
    // A job taken this many times without a verdict stopped every verifier that took it: refused.
    // High enough that verifiers stopped on purpose (a restart, a host taken away) while it was
    // theirs do not make an innocent shift look like one that stops them.
    int mostAttempts = 10;
    bool once = false;  // verify what is queued, then end
};

// Verifies until the process is ended (or, once, the queue is empty); the exit code.
int RunVerifier(const VerifierOptions& options);

}  // namespace semator::board
