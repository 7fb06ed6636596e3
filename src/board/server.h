#pragma once
// The board's HTTP server: submissions taken in and queued, the boards of the days, the players'
// histories and the recordings of closed days. It holds no state of its own beyond a pool of
// connections to PostgreSQL, so that any number of them may stand behind a load balancer.

#include <optional>
#include <string>

#include "board/day_window.h"

namespace semator::board {

struct ServerOptions {
    std::string database;  // a libpq connection string
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (printed when listening)
    BoardClock clock;
    int threads = 32;
};

// Serves until the process is ended; the exit code (1: the address could not be bound).
int Serve(const ServerOptions& options);

}  // namespace semator::board
