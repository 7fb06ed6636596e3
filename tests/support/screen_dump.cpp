/*
 * Turns cells of the scripted host's screen into text that can be compared and read in a diff.
 * ScreenDump goes through the rows and joins two views of each: RowText, which collects the
 * characters and converts them with Utf8Of, and AttrRuns, which compresses the attributes. The
 * host is only read.
 */
#include "support/screen_dump.h"

#include <cstdio>

#include "base/text.h"

namespace semator::testing {

namespace {

struct Glyph {
    Byte code;
    const char* utf8;
};

// Each entry takes its code from the same conversion the game's texts use.
#define SEMATOR_GLYPH(s) \
    Glyph { (s##_cp)[0], s }
// Utf8Of searches by code, so the order of the entries does not matter.
constexpr Glyph kGlyphs[] = {
    SEMATOR_GLYPH("Ą"), SEMATOR_GLYPH("ą"), SEMATOR_GLYPH("Ć"), SEMATOR_GLYPH("ć"), SEMATOR_GLYPH("Ę"),
    SEMATOR_GLYPH("ę"), SEMATOR_GLYPH("Ł"), SEMATOR_GLYPH("ł"), SEMATOR_GLYPH("Ń"), SEMATOR_GLYPH("ń"),
    SEMATOR_GLYPH("Ó"), SEMATOR_GLYPH("ó"), SEMATOR_GLYPH("Ś"), SEMATOR_GLYPH("ś"), SEMATOR_GLYPH("Ź"),
    SEMATOR_GLYPH("ź"), SEMATOR_GLYPH("Ż"), SEMATOR_GLYPH("ż"), SEMATOR_GLYPH("é"), SEMATOR_GLYPH("░"),
    SEMATOR_GLYPH("▒"), SEMATOR_GLYPH("▓"), SEMATOR_GLYPH("│"), SEMATOR_GLYPH("┤"), SEMATOR_GLYPH("╣"),
    SEMATOR_GLYPH("║"), SEMATOR_GLYPH("╗"), SEMATOR_GLYPH("╝"), SEMATOR_GLYPH("┐"), SEMATOR_GLYPH("└"),
    SEMATOR_GLYPH("┴"), SEMATOR_GLYPH("┬"), SEMATOR_GLYPH("├"), SEMATOR_GLYPH("─"), SEMATOR_GLYPH("┼"),
    SEMATOR_GLYPH("╚"), SEMATOR_GLYPH("╔"), SEMATOR_GLYPH("╩"), SEMATOR_GLYPH("╦"), SEMATOR_GLYPH("╠"),
    SEMATOR_GLYPH("═"), SEMATOR_GLYPH("╬"), SEMATOR_GLYPH("┘"), SEMATOR_GLYPH("┌"), SEMATOR_GLYPH("█"),
    SEMATOR_GLYPH("▄"), SEMATOR_GLYPH("▀"), SEMATOR_GLYPH("■"),
};
#undef SEMATOR_GLYPH

std::string Hex2(unsigned value) {
    // Two digits and the terminating null; the mask keeps larger values from needing a third
    // digit.
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

}  // namespace

std::string Utf8Of(const std::string& cp852) {
    std::string out;
    for (char ch : cp852) {
        // Where char is signed, a byte from 0x80 up would be negative and match no code in the
        // table.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
            continue;
        }
        const char* glyph = nullptr;
        for (const Glyph& g : kGlyphs) {
            if (g.code == c) glyph = g.utf8;
        }
        out += glyph != nullptr ? std::string(glyph) : "\\x" + Hex2(c);
    }
    return out;
}

std::string RowText(const ScriptedHost& host, int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(host.CharAt(c, row));
    return Utf8Of(bytes);
}

std::string AttrRuns(const ScriptedHost& host, int row, int first, int last) {
    std::string out;
    int start = first;
    for (int c = first; c <= last; ++c) {
        // A run closes at the last column or before a different attribute; testing for the last
        // column first keeps the column after it from being read. Attributes 7F 7F 70 70 in
        // columns 1 to 4 close at 2 and 4 and give "1-2:7F 3-4:70".
        if (c == last || host.AttrAt(c + 1, row) != host.AttrAt(c, row)) {
            if (!out.empty()) out += ' ';
            out += std::to_string(start) + "-" + std::to_string(c) + ":" + Hex2(host.AttrAt(c, row));
            start = c + 1;
        }
    }
    return out;
}

std::string ScreenDump(const ScriptedHost& host) {
    std::string out;
    for (int row = 1; row <= 25; ++row) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", row);
        out += std::string(number) + " \"" + RowText(host, row) + "\"\n";
        // Three spaces, as wide as the row number and its space, put the runs under the opening
        // quote.
        out += "   " + AttrRuns(host, row) + "\n";
    }
    return out;
}

}  // namespace semator::testing
