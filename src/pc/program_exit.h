#pragma once
// The end of the program: thrown by the emulated DOS, caught by main and by tests.

namespace semator::pc {

// Exit codes the program ends with.
inline constexpr int kExitOutOfMemory = 203;
inline constexpr int kExitDefaultBreak = 255;

struct ProgramExit {
    int code = 0;
};

// Ends the program with the exit code (DOS function 0x4C): unwinds to main.
[[noreturn]] inline void ExitProgram(int code) { throw ProgramExit{code}; }

}  // namespace semator::pc
