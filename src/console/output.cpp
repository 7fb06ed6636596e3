/*
 * Sends lines to standard output through DOS; PrintLine translates the text first and hands it to
 * WriteLine, which adds CR LF in a second write.
 */
#include "console/output.h"

#include <span>

#include "pc/machine.h"
#include "polish/code_page.h"

namespace semator {

void WriteLine(TextView text) {
    auto& dos = pc::machine().dos;
    dos.WriteStandardOutput(std::span<const Byte>(text.begin(), text.size));
    static constexpr Byte kLineEnd[] = {'\r', '\n'};
    dos.WriteStandardOutput(kLineEnd);
}

void PrintLine(TextView text) { WriteLine(TranslateText(text)); }

void EndProgram(int code) { pc::machine().dos.Exit(code); }

}  // namespace semator
