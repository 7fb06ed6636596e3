#pragma once
// Text from outside the program (a path, a switch's value, a field of a file) as it may be put
// into a line the program writes: nothing in it may end the line, move the cursor, set a title
// or turn the line about.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace semator {

struct DecodedCharacter {
    char32_t code = 0;
    std::size_t length = 0;  // in bytes
};
// The UTF-8 character at that byte of the text; none when the bytes there are no UTF-8 (a lone
// or missing continuation byte, a longer form than needed, a surrogate, beyond U+10FFFF).
std::optional<DecodedCharacter> DecodeUtf8(std::string_view text, std::size_t at);

// The text with every byte that is no printable character written as \xNN: the control
// characters (C0, DEL and C1), the characters that reorder a line (bidirectional marks and
// isolates, the line and paragraph separators) and bytes that are no UTF-8. The rest as it is.
std::string ShownText(std::string_view text);

}  // namespace semator
