#pragma once
// The adapter's font as a terminal can show it: code page 437 with the Polish letters of the
// display code page laid over it, as Unicode, or as plain ASCII and the terminal's line drawing.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/key_decoder.h"

namespace semator {

struct Glyph {
    char32_t unicode = U' ';
    char ascii = ' ';      // the nearest plain character
    char lineDrawing = 0;  // the terminal's line-drawing character (ncurses ACS letter), or 0
};

class AdapterFont {
public:
    // letters: where the display code page keeps the Polish letters; none gives plain code page 437.
    explicit AdapterFont(const std::optional<PolishLetterCodes>& letters = std::nullopt);

    const Glyph& operator[](std::uint8_t byte) const { return glyphs_[byte]; }
    const std::optional<PolishLetterCodes>& Letters() const { return letters_; }

private:
    std::array<Glyph, 256> glyphs_{};
    std::optional<PolishLetterCodes> letters_;
};

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t point);

// Bytes written to standard output as a terminal shows them through the font, in UTF-8 or in
// plain ASCII. Carriage return, line feed, tab, backspace and bell stay what they are.
std::string ShownText(std::span<const std::uint8_t> bytes, const AdapterFont& font, bool utf8);

}  // namespace semator
