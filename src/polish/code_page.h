#pragma once
// The display code page and the translation of the 18 Polish letters into it.

#include <array>
#include <cstdint>
#include <optional>

#include "base/polish_letters.h"
#include "base/text.h"

namespace semator {

// The six Polish encodings, by their index.
enum class CodePage : Byte { Latin2 = 1, Mazovia = 2, Npl = 3, Windows = 4, Dhn = 5, Cyfromat = 6 };

// polishLetters[page - 1][p]: letter p (Ą ą Ć ć Ę ę Ł ł Ń ń Ó ó Ś ś Ź ź Ż ż) in code page page.
extern const std::array<PolishLetterCodes, 6> polishLetters;

struct PolishState {
    Byte codePage = static_cast<Byte>(CodePage::Latin2);
    std::array<Byte, 41> countryInfo{};
    bool countryInfoRead = false;
    friend bool operator==(const PolishState&, const PolishState&) = default;
};
extern PolishState polish;

// Reads the country information, then chooses the code page from PL, the switches, or the
// code page DOS reports.
void ChooseCodePage();
// Fills polish.countryInfo from DOS.
void ReadCountryInfo();
// Every byte as each code page shows it, by code page index - 1.
extern const std::array<std::array<Byte, 256>, 6> translationTable;
// A Polish letter of code page 852 as the same letter of the chosen code page; any other byte
// unchanged. Inline: every character on its way to the screen passes here.
// The row of the tables for the chosen code page: a code page outside 1..6 is never chosen, and
// reads as Latin2 rather than outside the tables.
inline unsigned ChosenRow() {
    const unsigned page = polish.codePage - 1u;
    return page < translationTable.size() ? page : 0;
}
inline Byte TranslateChar(Byte c) { return translationTable[ChosenRow()][c]; }
// Where the chosen code page keeps the Polish letters: the glyphs a host's font needs.
std::optional<PolishLetterCodes> ChosenLetters();
String TranslateText(TextView text);

}  // namespace semator
