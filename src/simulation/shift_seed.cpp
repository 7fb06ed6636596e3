/*
 * Checks and upper-cases a typed shift code, builds one from a date, and hashes a code to its
 * 64-bit seed; the hash takes bytes as given, so a code must pass through SeedCodeOf first for
 * "ab1" and "AB1" to share a seed.
 */
#include "simulation/shift_seed.h"

#include <cstdio>

#include "base/upper_case.h"

namespace semator {

std::optional<std::string> SeedCodeOf(std::string_view given) {
    if (given.empty() || given.size() > kLongestSeedCode) return std::nullopt;
    std::string code;
    for (char c : given) {
        c = UpperCase(c);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::nullopt;
        code += c;
    }
    return code;
}

std::string DailySeedCode(int year, int month, int day) {
    char digits[16];
    // The remainders keep a date that is not negative to eight digits: 2031, 3, 7 gives
    // "20310307", within the twelve a code may have.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", year % 10000, month % 100, day % 100);
    return digits;
}

std::uint64_t SeedValueOf(std::string_view code) {
    // 64-bit FNV-1a: every letter of the code moves every bit of the seed.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : code) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace semator
