#include "host/adapter_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polish/code_page.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// The page's number is taken as counting from one, so page 1 reads entry 0; a page numbered 0
// would wrap round to a huge index.
std::optional<PolishLetterCodes> LettersOf(CodePage page) { return polishLetters[static_cast<std::size_t>(page) - 1]; }

struct GlyphCase {
    const char* what;
    std::optional<CodePage> page;  // none: the plain font
    std::uint8_t byte;
    char32_t unicode;
    char ascii;
    // A letter of the VT100 line-drawing set, or 0 when the byte has none there. Double lines
    // share the letters of single ones: 0xC4 and 0xCD both give 'q'.
    char lineDrawing;
};

TEST(AdapterFont, ShowsCodePage437WithTheChosenPolishLetters) {
    const std::vector<GlyphCase> cases = {
        {"space", {}, ' ', U' ', ' ', 0},
        {"letter", {}, 'A', U'A', 'A', 0},
        {"blank 0", {}, 0x00, U' ', ' ', 0},
        {"blank 255", {}, 0xFF, U' ', ' ', 0},
        {"face", {}, 0x01, U'☺', 'o', 0},
        {"house", {}, 0x7F, U'⌂', '^', 0},
        {"arrow", {}, 0x1B, U'←', '<', ','},
        {"single line", {}, 0xC4, U'─', '-', 'q'},
        {"double line", {}, 0xCD, U'═', '=', 'q'},
        {"double upright", {}, 0xBA, U'║', '|', 'x'},
        {"double corner", {}, 0xC9, U'╔', '+', 'l'},
        {"cross", {}, 0xC5, U'┼', '+', 'n'},
        {"full block", {}, 0xDB, U'█', '#', '0'},
        {"shade", {}, 0xB1, U'▒', '#', 'a'},
        {"small square", {}, 0xFE, U'■', '#', 0},
        {"check mark", {}, 0xFB, U'√', 'v', 0},
        {"code page 437 at Ł of 852", {}, 0x9D, U'¥', 'Y', 0},
        {"Latin2 Ł", CodePage::Latin2, 0x9D, U'Ł', 'L', 0},
        {"Latin2 ą", CodePage::Latin2, 0xA5, U'ą', 'a', 0},
        {"Latin2 ż", CodePage::Latin2, 0xBE, U'ż', 'z', 0},
        {"Latin2 keeps é", CodePage::Latin2, 0x82, U'é', 'e', 0},
        {"Latin2 keeps the check mark", CodePage::Latin2, 0xFB, U'√', 'v', 0},
        {"Latin2 keeps the boxes", CodePage::Latin2, 0xBB, U'╗', '+', 'k'},
        {"Mazovia Ł", CodePage::Mazovia, 0x9C, U'Ł', 'L', 0},
        {"Mazovia leaves 852's Ł", CodePage::Mazovia, 0x9D, U'¥', 'Y', 0},
        {"Windows Ś", CodePage::Windows, 0x8C, U'Ś', 'S', 0},
        {"DHN Ż before Ź", CodePage::Dhn, 0x87, U'Ż', 'Z', 0},
        {"NPL letters stay plain", CodePage::Npl, 'L', U'L', 'L', 0},
        {"NPL leaves the upper half", CodePage::Npl, 0xA5, U'Ñ', 'N', 0},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AdapterFont font(c.page ? LettersOf(*c.page) : std::nullopt);
        EXPECT_EQ(font[c.byte].unicode, c.unicode);
        EXPECT_EQ(font[c.byte].ascii, c.ascii);
        EXPECT_EQ(font[c.byte].lineDrawing, c.lineDrawing);
    }
}

TEST(AdapterFont, EveryByteHasAPrintableGlyph) {
    for (CodePage page :
         {CodePage::Latin2, CodePage::Mazovia, CodePage::Npl, CodePage::Windows, CodePage::Dhn, CodePage::Cyfromat}) {
        const AdapterFont font(LettersOf(page));
        for (int b = 0; b < 256; ++b) {
            const Glyph& g = font[static_cast<std::uint8_t>(b)];
            // Leaves out the control codes below 0x20, DEL and 0x80 to 0x9F, which a terminal may
            // act on instead of showing.
            EXPECT_TRUE(g.unicode >= 0x20 && g.unicode != 0x7F && (g.unicode < 0x80 || g.unicode >= 0xA0)) << b;
            EXPECT_TRUE(g.ascii >= 0x20 && g.ascii < 0x7F) << b;
        }
    }
}

TEST(AdapterFont, StandardOutputIsShownThroughTheFont) {
    const AdapterFont latin2(LettersOf(CodePage::Latin2));
    const std::string bytes = CP852("Łódź ═\r\n") + "\x1b[2J\a\t";
    const std::span<const std::uint8_t> shown(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The escape byte comes out as an arrow, so the text cannot clear the player's terminal, while
    // CR, LF, BEL and Tab pass through unchanged.
    EXPECT_EQ(ShownText(shown, latin2, true), "Łódź ═\r\n←[2J\a\t");
    EXPECT_EQ(ShownText(shown, latin2, false), "Lodz =\r\n<[2J\a\t");
}

}  // namespace
}  // namespace semator::testing
