#include "display/help_text.h"

#include "pc/machine.h"

namespace semator {

const std::array<TextView, kHelpLines>& HelpLines() {
    // clang-format off
    static constexpr std::array<TextView, kHelpLines> kLines = {
        "┌────────────────────────────────────────────────────────────────── ╔═══╗ ─┐"_cp,
        "│ Semator 1.24 - w Drzewiku                                      ╔══════║══╗"_cp,
        "┌─────────────────────────────────────────────────────────────── ╚══║═╗ ╚══╝"_cp,
        "│ Opcje:                                                            ╚═║══╗ │"_cp,
        "│ /MONO - w przypadku używania monitora monochromatycznego            ╚══╝ │"_cp,
        "│ /VGAMONO - obraz czarno-biały na VGA                                     │"_cp,
        "│ /PL=<standard> - opcje wyświetlania polskich liter                       │"_cp,
        "│                                                                          │"_cp,
        "┌──────────────────────────────────────────────────────────────────────────┘"_cp,
        "│ Szukasz nowej wersji? Chcesz wiedzieć więcej? Napisz do nas:             │"_cp,
        "└───────────────────── Wektorium poczta: semator@wektorium.example         ┘"_cp,
    };
    // clang-format on
    return kLines;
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
