#pragma once
// The 18 Polish letters Ą ą Ć ć Ę ę Ł ł Ń ń Ó ó Ś ś Ź ź Ż ż, always in this order: as Unicode,
// and as code page 852, in which the game stores its texts.

#include <array>
#include <cstddef>

#include "base/types.h"

namespace semator {

inline constexpr std::size_t kPolishLetterCount = 18;

// The codes of the 18 letters in one code page.
using PolishLetterCodes = std::array<Byte, kPolishLetterCount>;

inline constexpr std::array<char32_t, kPolishLetterCount> kPolishLetterPoints = {
    U'Ą', U'ą', U'Ć', U'ć', U'Ę', U'ę', U'Ł', U'ł', U'Ń', U'ń', U'Ó', U'ó', U'Ś', U'ś', U'Ź', U'ź', U'Ż', U'ż'};

inline constexpr PolishLetterCodes kCp852PolishLetters = {0xA4, 0xA5, 0x8F, 0x86, 0xA8, 0xA9, 0x9D, 0x88, 0xE3,
                                                          0xE4, 0xE0, 0xA2, 0x97, 0x98, 0x8D, 0xAB, 0xBD, 0xBE};

}  // namespace semator
