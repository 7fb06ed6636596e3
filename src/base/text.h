#pragma once
// Texts of the game: code page 852 bytes with a fixed maximum length.
//
// Source code writes texts as readable UTF-8 literals with the suffix _cp ("Zagórz"_cp); they are
// converted to code page 852 bytes at compile time. Text<Max> holds at most Max bytes: every
// assignment and append cuts the value to its first Max characters, without report.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/polish_letters.h"
#include "base/types.h"

namespace semator {

// A read-only run of code page 852 bytes.
struct TextView {
    const Byte* data = nullptr;
    std::size_t size = 0;

    constexpr TextView() = default;
    constexpr TextView(const Byte* bytes, std::size_t count) : data(bytes), size(count) {}
    // The bytes of a std::string (or a part of one) as they are.
    static TextView Of(std::string_view bytes) { return {reinterpret_cast<const Byte*>(bytes.data()), bytes.size()}; }
    constexpr const Byte* begin() const { return data; }
    constexpr const Byte* end() const { return data + size; }
    constexpr Byte operator[](std::size_t i) const { return data[i]; }
    constexpr bool empty() const { return size == 0; }
    constexpr TextView First(std::size_t n) const { return {data, std::min(n, size)}; }
    friend constexpr bool operator==(TextView a, TextView b) {
        return a.size == b.size && std::equal(a.begin(), a.end(), b.begin());
    }
    // The bytes as a std::string, for tests and messages.
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

template <std::size_t Max>
class Text {
    static_assert(Max >= 1 && Max <= 255, "texts hold at most 255 characters");

public:
    static constexpr std::size_t capacity = Max;

    constexpr Text() = default;
    constexpr Text(TextView v) { Append(v); }  // NOLINT: texts convert freely, cutting
    template <std::size_t M>
    constexpr Text(const Text<M>& other) {  // NOLINT
        Append(other.View());
    }
    template <std::size_t M>
    constexpr Text& operator=(const Text<M>& other) {
        Clear();
        return Append(other.View());
    }
    constexpr Text& operator=(TextView v) {
        Clear();
        return Append(v);
    }

    constexpr Text& Append(TextView v) {
        std::size_t room = Max - length_;
        std::size_t n = std::min(room, v.size);
        for (std::size_t i = 0; i < n; ++i) bytes_[length_ + i] = v.data[i];
        length_ = static_cast<Byte>(length_ + n);
        return *this;
    }
    constexpr Text& Append(Byte c) {
        if (length_ < Max) bytes_[length_++] = c;
        return *this;
    }
    template <std::size_t M>
    constexpr Text& Append(const Text<M>& t) {
        return Append(t.View());
    }
    constexpr Text& operator+=(TextView v) { return Append(v); }
    constexpr Text& operator+=(Byte c) { return Append(c); }
    template <std::size_t M>
    constexpr Text& operator+=(const Text<M>& t) {
        return Append(t.View());
    }

    constexpr void Clear() { length_ = 0; }
    constexpr void PopBack() {
        if (length_ > 0) --length_;
    }
    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr Byte operator[](std::size_t i) const { return bytes_[i]; }
    constexpr Byte& operator[](std::size_t i) { return bytes_[i]; }
    constexpr const Byte* begin() const { return bytes_.data(); }
    constexpr const Byte* end() const { return bytes_.data() + length_; }
    constexpr TextView View() const { return {bytes_.data(), length_}; }
    constexpr operator TextView() const { return View(); }  // NOLINT
    std::string Bytes() const { return View().Bytes(); }

    friend constexpr bool operator==(const Text& a, const Text& b) { return a.View() == b.View(); }
    friend constexpr bool operator==(const Text& a, TextView b) { return a.View() == b; }

private:
    std::array<Byte, Max> bytes_{};
    Byte length_ = 0;
};

// Texts of different maximum lengths compare by their characters.
template <std::size_t A, std::size_t B>
constexpr bool operator==(const Text<A>& a, const Text<B>& b) {
    return a.View() == b.View();
}

// The general text of the game: at most 255 characters.
using String = Text<255>;

// Concatenation gives a general text, cut at 255 characters; assigning it to a shorter text cuts
// it again.
constexpr String operator+(TextView a, TextView b) {
    String s(a);
    s.Append(b);
    return s;
}
template <std::size_t A>
constexpr String operator+(const Text<A>& a, TextView b) {
    return a.View() + b;
}
template <std::size_t B>
constexpr String operator+(TextView a, const Text<B>& b) {
    return a + b.View();
}
template <std::size_t A, std::size_t B>
constexpr String operator+(const Text<A>& a, const Text<B>& b) {
    return a.View() + b.View();
}

namespace detail {

// The characters of code page 852 that the game's texts use, by their Unicode code point.
consteval Byte Cp852Of(char32_t c) {
    if (c < 0x80) return static_cast<Byte>(c);
    for (std::size_t p = 0; p < kPolishLetterCount; ++p) {
        if (c == kPolishLetterPoints[p]) return kCp852PolishLetters[p];
    }
    switch (c) {
        case U'é': return 0x82;
        case U'░': return 0xB0;
        case U'▒': return 0xB1;
        case U'▓': return 0xB2;
        case U'│': return 0xB3;
        case U'┤': return 0xB4;
        case U'╣': return 0xB9;
        case U'║': return 0xBA;
        case U'╗': return 0xBB;
        case U'╝': return 0xBC;
        case U'┐': return 0xBF;
        case U'└': return 0xC0;
        case U'┴': return 0xC1;
        case U'┬': return 0xC2;
        case U'├': return 0xC3;
        case U'─': return 0xC4;
        case U'┼': return 0xC5;
        case U'╚': return 0xC8;
        case U'╔': return 0xC9;
        case U'╩': return 0xCA;
        case U'╦': return 0xCB;
        case U'╠': return 0xCC;
        case U'═': return 0xCD;
        case U'╬': return 0xCE;
        case U'┘': return 0xD9;
        case U'┌': return 0xDA;
        case U'█': return 0xDB;
        case U'▄': return 0xDC;
        case U'▀': return 0xDF;
        case U'■': return 0xFE;
        default: break;
    }
    throw "a character of this text has no code page 852 code in the table";
}

template <std::size_t N>
struct Cp852Literal {
    std::array<Byte, N> bytes{};
    std::size_t size = 0;

    consteval Cp852Literal(const char (&s)[N]) {  // NOLINT: implicit for the literal operator
        std::size_t i = 0;
        while (i + 1 < N) {
            auto b0 = static_cast<unsigned char>(s[i]);
            char32_t c = 0;
            std::size_t extra = 0;
            if (b0 < 0x80) {
                c = b0;
            } else if ((b0 & 0xE0) == 0xC0) {
                c = b0 & 0x1F;
                extra = 1;
            } else if ((b0 & 0xF0) == 0xE0) {
                c = b0 & 0x0F;
                extra = 2;
            } else {
                throw "texts use no characters beyond the Basic Multilingual Plane";
            }
            for (std::size_t k = 1; k <= extra; ++k) {
                c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            }
            i += 1 + extra;
            bytes[size++] = Cp852Of(c);
        }
    }
};

}  // namespace detail

// "Zagórz"_cp: the text as code page 852 bytes, converted at compile time. (clang 14 crashes on
// such a literal inside a braced list that initialises a std::vector; tables use plain arrays.)
template <detail::Cp852Literal L>
constexpr TextView operator""_cp() {
    return TextView{L.bytes.data(), L.size};
}

}  // namespace semator
