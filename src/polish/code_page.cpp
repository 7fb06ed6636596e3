/*
 * Chooses one of six encodings for the Polish letters and translates text from code page 852 into
 * it. ChooseCodePage stores the choice in the shared polish state; from then on ChosenRow turns it
 * into a table row, and TranslateChar is a single lookup in a table built at compile time.
 */
#include "polish/code_page.h"

#include <string>

#include "base/switches.h"
#include "base/upper_case.h"
#include "pc/machine.h"

namespace semator {

// clang-format off
constexpr std::array<PolishLetterCodes, 6> polishLetters = {{
    // Ą     ą     Ć     ć     Ę     ę     Ł     ł     Ń     ń     Ó     ó     Ś     ś     Ź     ź     Ż     ż
    kCp852PolishLetters,                                                                                 // Latin2
    {0x8F, 0x86, 0x95, 0x8D, 0x90, 0x91, 0x9C, 0x92, 0xA5, 0xA4, 0xA3, 0xA2, 0x98, 0x9E, 0xA0, 0xA6, 0xA1, 0xA7},  // Mazovia
    {'A',  'a',  'C',  'c',  'E',  'e',  'L',  'l',  'N',  'n',  'O',  'o',  'S',  's',  'Z',  'z',  'Z',  'z' },  // NPL
    {0xA5, 0xB9, 0xC6, 0xE6, 0xCA, 0xEA, 0xA3, 0xB3, 0xD1, 0xF1, 0xD3, 0xF3, 0x8C, 0x9C, 0x8F, 0x9F, 0xAF, 0xBF},  // Windows
    {0x80, 0x89, 0x81, 0x8A, 0x82, 0x8B, 0x83, 0x8C, 0x84, 0x8D, 0x85, 0x8E, 0x86, 0x8F, 0x88, 0x91, 0x87, 0x90},  // DHN
    {0x80, 0x90, 0x81, 0x91, 0x82, 0x92, 0x83, 0x93, 0x84, 0x94, 0x85, 0x95, 0x86, 0x96, 0x88, 0x98, 0x87, 0x97},  // Cyfromat
}};
// clang-format on

PolishState polish;

namespace {

struct CodePageWish {
    CodePage page;
    TextView keyword;
    TextView switchText;
};

// The order in which wishes are tested; the first asked for wins.
constexpr std::array<CodePageWish, 6> kWishOrder = {{
    {CodePage::Mazovia, "MAZOVIA"_cp, "PL=MAZOVIA"_cp},
    {CodePage::Npl, "NPL"_cp, "PL=NPL"_cp},
    {CodePage::Windows, "WINDOWS"_cp, "PL=WINDOWS"_cp},
    {CodePage::Dhn, "DHN"_cp, "PL=DHN"_cp},
    {CodePage::Latin2, "LATIN2"_cp, "PL=LATIN2"_cp},
    {CodePage::Cyfromat, "CYFROMAT"_cp, "PL=CYFROMAT"_cp},
}};

using TranslationTable = std::array<std::array<Byte, 256>, 6>;
// Each row starts as the identity, then the 18 positions of the 852 letters are overwritten. Under
// NPL both Ą and A come out as 'A', so a translation cannot always be undone.
constexpr TranslationTable BuildTranslation() {
    TranslationTable table{};
    for (std::size_t page = 0; page < table.size(); ++page) {
        for (std::size_t c = 0; c < 256; ++c) table[page][c] = static_cast<Byte>(c);
        for (std::size_t p = 0; p < kPolishLetterCount; ++p) table[page][polishLetters[0][p]] = polishLetters[page][p];
    }
    return table;
}

}  // namespace

constexpr TranslationTable translationTable = BuildTranslation();

void ReadCountryInfo() { polish.countryInfoRead = pc::machine().dos.GetExtendedCountryInfo(polish.countryInfo); }

void ChooseCodePage() {
    ReadCountryInfo();
    auto& dos = pc::machine().dos;
    const std::string value = dos.Environment("PL").value_or("");
    // A value longer than a text can hold names no code page.
    const String wished = value.size() <= String::capacity ? UpperCase(TextView::Of(value)) : String{};
    for (const CodePageWish& wish : kWishOrder) {
        // The table's order decides, not where the wish came from: PL set to LATIN2 with the
        // switch PL=NPL gives NPL, because that row is tested first.
        if (wished == wish.keyword || SwitchNumber(dos.Arguments(), wish.switchText) != 0) {
            polish.codePage = static_cast<Byte>(wish.page);
            return;
        }
    }
    // Low byte first: 0x54 and 0x03 make 0x0354, which is 852. A failed read counts as 0 and so
    // falls to NPL.
    const Word dosCodePage =
        polish.countryInfoRead ? static_cast<Word>(polish.countryInfo[5] | polish.countryInfo[6] << 8) : 0;
    // NPL's row is plain ASCII letters, readable whatever code page DOS has loaded.
    polish.codePage = static_cast<Byte>(dosCodePage == 852 ? CodePage::Latin2 : CodePage::Npl);
}

// Always holds a value, as ChosenRow stays inside the table even for a page number outside 1..6.
std::optional<PolishLetterCodes> ChosenLetters() { return polishLetters[ChosenRow()]; }

String TranslateText(TextView text) {
    String s(text);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = TranslateChar(s[i]);
    return s;
}

}  // namespace semator
