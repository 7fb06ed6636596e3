#pragma once
// The help text of "/?", written to standard output as stored.

#include <array>

#include "base/text.h"

namespace semator {

inline constexpr int kHelpLines = 11;
// The eleven lines in the game's language, 76 characters each, without their line breaks.
std::array<TextView, kHelpLines> HelpLines();
// Writes the help text and ends the program with exit code 0.
[[noreturn]] void ShowHelp();

}  // namespace semator
