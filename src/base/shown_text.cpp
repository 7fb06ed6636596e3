/*
 * Goes through a text one UTF-8 character at a time: the decoder gives the code that decides
 * between copying and escaping, and the length by which the loop steps on.
 */
#include "base/shown_text.h"

#include <cstdio>

namespace semator {

std::optional<DecodedCharacter> DecodeUtf8(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return DecodedCharacter{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 are left out because they could only begin longer forms than needed.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // The position is below the size here, so the subtraction cannot wrap.
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (next & 0x3Fu);
    }
    // The bytes E0 80 80 pass the checks above and give 0, which is below 0x800, so they are
    // refused here.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return DecodedCharacter{code, length};
}

namespace {

bool Printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    // Marks and embeddings that turn the rest of a line about, and the separators of lines.
    if (c == 0x061C || (c >= 0x200E && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return false;
    return true;
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<DecodedCharacter> c = DecodeUtf8(text, at);
        // A byte that does not decode counts as one, so the loop moves on and tries again at the
        // next byte.
        const std::size_t length = c ? c->length : 1;
        if (c && Printable(c->code)) {
            shown.append(text.substr(at, length));
        } else {
            // U+0085 is the bytes C2 85 and comes out as \xc2\x85.
            for (std::size_t i = 0; i < length; ++i) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at + i]));
                shown += escaped;
            }
        }
        at += length;
    }
    return shown;
}

}  // namespace semator
