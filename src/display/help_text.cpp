/*
 * Builds the help page from fixed frame lines and translated texts, then prints it and ends the
 * program. The texts are looked up on each call, so the language must be settled before ShowHelp
 * runs.
 */
#include "display/help_text.h"

#include "console/language.h"
#include "console/output.h"

namespace semator {

// Adding or removing an entry means changing kHelpLines too: a surplus entry does not compile, but
// a missing one leaves an empty line at the end.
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
    for (TextView line : HelpLines()) WriteLine(line);
    EndProgram(0);
}

}  // namespace semator
