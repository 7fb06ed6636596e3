#pragma once
// The one fixture of the tests: a fresh machine and game on a scripted host.

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "host/scripted_host.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "shell/reset.h"

namespace semator::testing {

class Fresh : public ::testing::Test {
protected:
    void SetUp() override { ResetEverything(host); }

    // Runs f and returns the exit code it ended the program with, or -1 if it returned.
    template <typename F>
    int ExitCodeOf(F&& f) {
        try {
            f();
        } catch (const pc::ProgramExit& e) {
            return e.code;
        }
        return -1;
    }

    ScriptedHost host;
};

// Code page 852 bytes of a UTF-8 literal, as a std::string, for comparisons.
#define CP852(literal) (literal##_cp).Bytes()

}  // namespace semator::testing
