/*
 * Turns the scripted host's screen into text that tests can compare and read. ScreenDump walks the
 * 25 rows, taking characters from RowText, which passes them through Utf8Of, and colours from
 * AttrRuns; ExpectMatchesFixture then holds such a text against a stored file. Snapshot and
 * ChangedCells are a separate pair that works on the raw bytes and relies on both using the same
 * cell order. The host is asked by column first and row second, both counted from 1.
 */
#include "screen_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"

namespace semator::testing {

namespace {

struct Glyph {
    Byte code;
    const char* utf8;
};

// Each entry takes its code from the same conversion the game's texts use.
#define SEMATOR_GLYPH(s) Glyph{(s##_cp)[0], s}
// Utf8Of searches this table by code. Only the first converted byte of a literal is kept, so an
// entry must be one character that code page 852 has.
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

// The mask keeps the value to two digits, which with the closing null fill the buffer: 7 gives
// "07".
std::string Hex2(unsigned value) {
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

}  // namespace

std::string Utf8Of(const std::string& cp852) {
    std::string out;
    for (char ch : cp852) {
        // Where char is signed, bytes from 0x80 up are negative; the cast gives the code itself
        // for the table and for Hex2.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
            continue;
        }
        const char* glyph = nullptr;
        for (const Glyph& g : kGlyphs) {
            if (g.code == c) glyph = g.utf8;
        }
        // An unknown byte takes four characters, 0x07 becoming "\x07", so such a row is shown
        // wider than its cells.
        out += glyph != nullptr ? std::string(glyph) : "\\x" + Hex2(c);
    }
    return out;
}

std::string RowText(const ScriptedHost& host, int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(host.CharAt(c, row));
    return Utf8Of(bytes);
}

// A run is written when its last cell is reached. Columns 1 to 3 with 07 07 70 close one run at
// column 2 and the next at 3: "1-2:07 3-3:70".
std::string AttrRuns(const ScriptedHost& host, int row, int first, int last) {
    std::string out;
    int start = first;
    for (int c = first; c <= last; ++c) {
        // The test for the last column comes first, so the cell beyond the range is never asked
        // for; after column 80 there is none.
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
        // Three blanks match the width of the row number and its space, so the runs begin under
        // the opening quote.
        out += "   " + AttrRuns(host, row) + "\n";
    }
    return out;
}

void ExpectMatchesFixture(const std::string& dump, const std::string& name) {
    const std::string path = std::string(SEMATOR_TEST_DATA) + "/" + name;
    // Being set is enough, whatever the value: "0" rewrites the fixture too.
    if (std::getenv("SEMATOR_WRITE_FIXTURES") != nullptr) {
        std::ofstream(path, std::ios::binary) << dump;
        ADD_FAILURE() << "wrote " << path << "; check it by eye, then run again without SEMATOR_WRITE_FIXTURES";
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // On failure this returns from this function only; the calling test goes on.
    ASSERT_TRUE(file) << "missing fixture " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    // Line by line, so that a failure names the line; the first few differences are shown, as
    // one changed rule tends to change every line after it.
    constexpr int kShownDifferences = 5;
    std::istringstream want(expected.str());
    std::istringstream got(dump);
    std::string a;
    std::string b;
    int line = 0;
    int differences = 0;
    while (true) {
        const bool moreWanted = static_cast<bool>(std::getline(want, a));
        const bool moreGot = static_cast<bool>(std::getline(got, b));
        ++line;
        if (!moreWanted && !moreGot) break;
        const std::string wanted = moreWanted ? a : "<end>";
        const std::string shown = moreGot ? b : "<end>";
        if (wanted == shown) continue;
        // Counting goes on past the shown ones, for the total given at the end.
        if (++differences <= kShownDifferences) {
            EXPECT_EQ(wanted, shown) << name << " line " << line;
        }
    }
    if (differences > kShownDifferences) ADD_FAILURE() << name << ": " << differences << " lines differ in all";
}

// Cells are stored row by row, so column c of a row has index (row - 1) * 80 + c - 1. ChangedCells
// depends on this order.
ScreenCells Snapshot(const ScriptedHost& host) {
    ScreenCells cells;
    for (int row = 1; row <= 25; ++row) {
        for (int c = 1; c <= 80; ++c) {
            cells.chars.push_back(host.CharAt(c, row));
            cells.attrs.push_back(host.AttrAt(c, row));
        }
    }
    return cells;
}

std::vector<CellPosition> ChangedCells(const ScreenCells& before, const ScreenCells& after) {
    std::vector<CellPosition> changed;
    // Stops at the shorter snapshot. Only the lengths of chars are looked at, so attrs must be as
    // long.
    for (std::size_t i = 0; i < before.chars.size() && i < after.chars.size(); ++i) {
        if (before.chars[i] != after.chars[i] || before.attrs[i] != after.attrs[i]) {
            // Undoes the index of Snapshot: 1040 is column 1 of row 14, and 79 is column 80 of row
            // 1.
            changed.push_back({static_cast<int>(i % 80) + 1, static_cast<int>(i / 80) + 1});
        }
    }
    return changed;
}

}  // namespace semator::testing
