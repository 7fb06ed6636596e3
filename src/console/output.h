#pragma once
// Standard output through DOS, line by line, and the end of the program before the console is
// started.

#include "base/text.h"

namespace semator {

// Writes the text as it is stored, then CR LF.
void WriteLine(TextView text);
// Writes the text translated into the display code page, then CR LF.
void PrintLine(TextView text);
// Ends the program at once with the exit code.
[[noreturn]] void EndProgram(int code);

}  // namespace semator
