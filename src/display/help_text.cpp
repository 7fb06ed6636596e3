#include "display/help_text.h"

#include "console/language.h"
#include "pc/machine.h"

namespace semator {

std::array<TextView, kHelpLines> HelpLines() {
    // The frame lines read the same in every language.
    // clang-format off
    return {
        "┌────────────────────────────────────────────────────────────────── ╔═══╗ ─┐"_cp,
        GameText(TextId::HelpTitle),
        "┌─────────────────────────────────────────────────────────────── ╚══║═╗ ╚══╝"_cp,
        GameText(TextId::HelpOptions),
        GameText(TextId::HelpMono),
        GameText(TextId::HelpVgaMono),
        GameText(TextId::HelpCodePage),
        GameText(TextId::HelpLanguage),
        "┌──────────────────────────────────────────────────────────────────────────┘"_cp,
        GameText(TextId::HelpContact),
        GameText(TextId::HelpPublisher),
    };
    // clang-format on
}

void ShowHelp() {
    auto& dos = pc::machine().dos;
    static constexpr Byte kLineBreak[] = {'\r', '\n'};
    for (TextView line : HelpLines()) {
        dos.WriteStandardOutput(std::span<const Byte>(line.data, line.size));
        dos.WriteStandardOutput(kLineBreak);
    }
    dos.Exit(0);
}

}  // namespace semator
