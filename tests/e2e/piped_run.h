#pragma once
// Runs a program without any terminal: a session of its own, standard input, output and error
// on pipes.

#include <string>

#include "pty_session.h"

namespace semator::e2e {

struct PipedResult {
    std::string output;
    std::string errors;
    ExitStatus status;
    bool finished = false;  // false: killed after the tests' patience ran out
};

PipedResult RunPiped(const ProgramRun& run, const std::string& input = "");

}  // namespace semator::e2e
