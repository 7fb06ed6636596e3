#include "host/adapter_font.h"

#include <string_view>

namespace semator {

namespace {

// The glyphs of code page 437 below 0x20 (0 is blank) and from 0x80 up (0xFF is blank).
constexpr std::string_view kLowGlyphs = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// The string must hold exactly 128 code points, one per byte from 0x80 up: the constructor takes
// them in turn, so one too few or too many shifts every glyph after it.
constexpr std::string_view kHighGlyphs =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
constexpr char32_t kHouse = U'⌂';  // 0x7F

// The nearest plain character of each of those glyphs.
constexpr std::string_view kLowAscii = " oo****.#o#*****><|!PS-|^v><L-^v";
// Eight rows of sixteen, the first for 0x80 to 0x8F. Byte 0xCD is in the sixth row at position 13,
// which gives '='.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kLowAscii.size() == 0x20 && kHighAscii.size() == 0x80);

// The terminal's line-drawing characters (ncurses ACS letters) for the glyphs that have one;
// double lines are drawn single.
struct LineDrawing {
    std::uint8_t byte;
    char letter;
};
constexpr LineDrawing kLineDrawing[] = {
    {0x04, '`'}, {0x07, '~'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'},
    {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'},
    {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'},
    {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'},
    {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},
    {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'},
    {0xDF, '0'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},
};

// Runs parallel to the letter codes and to kPolishLetterPoints: one index picks the same letter in
// all three.
constexpr std::string_view kPolishAscii = "AaCcEeLlNnOoSsZzZz";

// Decodes the next code point of a UTF-8 literal of this file.
char32_t NextPoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. For E2 95 90 the point grows from 0x2 to 0x95 to 0x2550, the double
    // horizontal line.
    char32_t point = lead & (0x3F >> extra);
    for (std::size_t k = 0; k < extra; ++k) point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return point;
}

}  // namespace

AdapterFont::AdapterFont(const std::optional<PolishLetterCodes>& letters) : letters_(letters) {
    std::size_t at = 0;
    for (std::size_t b = 0; b < 0x20; ++b) glyphs_[b] = {NextPoint(kLowGlyphs, at), kLowAscii[b], 0};
    for (std::size_t b = 0x20; b < 0x7F; ++b) glyphs_[b] = {static_cast<char32_t>(b), static_cast<char>(b), 0};
    glyphs_[0x7F] = {kHouse, '^', 0};
    // The second string is read from its own beginning, so the position has to go back to 0.
    at = 0;
    for (std::size_t b = 0x80; b < 0x100; ++b) glyphs_[b] = {NextPoint(kHighGlyphs, at), kHighAscii[b - 0x80], 0};
    for (const LineDrawing& d : kLineDrawing) glyphs_[d.byte].lineDrawing = d.letter;
    if (letters) {
        // The letters of a code page without Polish letters are the plain ones already in place.
        for (std::size_t p = 0; p < letters->size(); ++p) {
            const std::uint8_t code = (*letters)[p];
            // This has to come after the line-drawing pass: the entry is replaced whole, so a
            // letter at 0xBD, say, loses the corner set for that byte and does not appear as one.
            if (code >= 0x80) glyphs_[code] = {kPolishLetterPoints[p], kPolishAscii[p], 0};
        }
    }
}

// The size of the point decides the length, from one byte to four. For example, 0xF3 is below
// 0x800 and becomes C3 B3.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::string ShownText(std::span<const std::uint8_t> bytes, const AdapterFont& font, bool utf8) {
    std::string out;
    // A starting size only, since a glyph may take up to three bytes in UTF-8.
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        // These five act on the terminal and go through unchanged; the table would turn a line
        // feed into the glyph of byte 0x0A and a bell into a bullet.
        if (b == '\r' || b == '\n' || b == '\t' || b == '\b' || b == '\a') {
            out += static_cast<char>(b);
        } else if (utf8) {
            AppendUtf8(out, font[b].unicode);
        } else {
            out += font[b].ascii;
        }
    }
    return out;
}

}  // namespace semator
