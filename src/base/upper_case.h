#pragma once
// Upper case as the game knows it: a..z become A..Z, every other code stays what it is (Polish
// letters included).

#include <cstddef>

#include "base/text.h"
#include "base/types.h"

namespace semator {

constexpr Byte UpperCase(Byte c) { return c >= 'a' && c <= 'z' ? static_cast<Byte>(c - 'a' + 'A') : c; }
constexpr char UpperCase(char c) { return static_cast<char>(UpperCase(static_cast<Byte>(c))); }
constexpr String UpperCase(TextView text) {
    String s(text);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = UpperCase(s[i]);
    return s;
}

}  // namespace semator
