/*
 * Checks how the bytes a terminal sends become PC keys, each a character with a scan code, and,
 * when asked for, presses of the mouse. Bytes go in through Feed, cut anywhere, and finished input
 * is drained in order with Next or NextInput. Undecided tells that the bytes so far may still grow
 * into something longer, and Settle stands for the wait running out. The decoders here take the
 * first set of Polish letters, so a letter typed in UTF-8 comes out as that set's code.
 */
#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polish/code_page.h"

namespace semator {
// GoogleTest finds this by the namespace of HostKey, so it has to stay outside the testing
// namespace. The casts print the codes as numbers, not as raw characters.
void PrintTo(const HostKey& key, std::ostream* os) { *os << "{" << int(key.character) << ", " << int(key.scan) << "}"; }
}  // namespace semator

namespace semator::testing {
namespace {

struct KeyCase {
    const char* what;
    // A std::string and not a C string, since a case may hold a zero byte, as Ctrl+2 does.
    std::string bytes;
    std::vector<HostKey> keys;  // after the bytes and, when they stop short, the wait for more
};

// Runs one fresh decoder over the bytes. Without settle, an unfinished tail stays inside it and is
// missing from the result.
std::vector<HostKey> Decode(const std::string& bytes, bool settle) {
    KeyDecoder decoder(polishLetters[0]);
    decoder.Feed(bytes);
    if (settle) decoder.Settle();
    std::vector<HostKey> keys;
    while (auto key = decoder.Next()) keys.push_back(*key);
    return keys;
}

// A key without a character has 0 there and is known by its scan code alone. Polish letters are
// the reverse: a character with scan code 0.
HostKey Scan(std::uint8_t s) { return {0, s}; }

TEST(KeyDecoder, DeliversKeysAsThePcKeyboardDoes) {
    // In the xterm forms the number after the semicolon is one plus 1 for Shift, 2 for Alt and 4
    // for Ctrl, so "15;5~" is F5 with Ctrl and gives 98 instead of 63. The Alt cases split their
    // literals because a hex escape takes in every hex digit that follows: "\x1ba" in one piece
    // would be a single number, not ESC and 'a'.
    const std::vector<KeyCase> cases = {
        {"letter", "a", {{'a', 30}}},
        {"capital letter", "Z", {{'Z', 44}}},
        {"digit", "7", {{'7', 8}}},
        {"space", " ", {{' ', 57}}},
        {"Enter", "\r", {{13, 28}}},
        {"Ctrl+Enter", "\n", {{10, 28}}},
        {"Backspace as DEL", "\x7f", {{8, 14}}},
        {"Backspace as BS", "\b", {{8, 14}}},
        {"Tab", "\t", {{9, 15}}},
        {"Ctrl-C is a character", "\x03", {{3, 46}}},
        {"Ctrl+letter", "\x01", {{1, 30}}},
        {"Ctrl+2", std::string(1, '\0'), {Scan(3)}},
        {"F1 (xterm)", "\x1bOP", {Scan(59)}},
        {"F1 (vt220)", "\x1b[11~", {Scan(59)}},
        {"F1 (Linux console)", "\x1b[[A", {Scan(59)}},
        {"F5 (Linux console)", "\x1b[[E", {Scan(63)}},
        {"F4", "\x1bOS", {Scan(62)}},
        {"F5", "\x1b[15~", {Scan(63)}},
        {"F6", "\x1b[17~", {Scan(64)}},
        {"F10", "\x1b[21~", {Scan(68)}},
        {"F11", "\x1b[23~", {Scan(133)}},
        {"F12", "\x1b[24~", {Scan(134)}},
        {"Up", "\x1b[A", {Scan(72)}},
        {"Up in keypad mode", "\x1bOA", {Scan(72)}},
        {"Down", "\x1b[B", {Scan(80)}},
        {"Right", "\x1b[C", {Scan(77)}},
        {"Left", "\x1b[D", {Scan(75)}},
        {"Home", "\x1b[H", {Scan(71)}},
        {"Home (vt220)", "\x1b[1~", {Scan(71)}},
        {"Home (rxvt)", "\x1b[7~", {Scan(71)}},
        {"End", "\x1b[F", {Scan(79)}},
        {"End (vt220)", "\x1b[4~", {Scan(79)}},
        {"End in keypad mode", "\x1bOF", {Scan(79)}},
        {"PgUp", "\x1b[5~", {Scan(73)}},
        {"PgDn", "\x1b[6~", {Scan(81)}},
        {"Ins", "\x1b[2~", {Scan(82)}},
        {"Del", "\x1b[3~", {Scan(83)}},
        {"Shift+F1", "\x1b[1;2P", {Scan(84)}},
        {"Ctrl+F5", "\x1b[15;5~", {Scan(98)}},
        {"Alt+F12", "\x1b[24;3~", {Scan(140)}},
        {"Ctrl+Left", "\x1b[1;5D", {Scan(115)}},
        {"Alt+Up", "\x1b[1;3A", {Scan(152)}},
        {"Shift+Up is Up", "\x1b[1;2A", {Scan(72)}},
        {"Shift+Tab", "\x1b[Z", {Scan(15)}},
        {"keypad Enter", "\x1bOM", {{13, 28}}},
        {"keypad digit", "\x1bOr", {{'2', 3}}},
        {"Alt+letter",
         "\x1b"
         "a",
         {Scan(30)}},
        {"Alt+capital letter",
         "\x1b"
         "Q",
         {Scan(16)}},
        {"Alt+digit",
         "\x1b"
         "1",
         {Scan(120)}},
        {"Alt+0",
         "\x1b"
         "0",
         {Scan(129)}},
        {"Alt+Shift+3 is Alt+3",
         "\x1b"
         "#",
         {Scan(122)}},
        {"Alt+Shift+0 is Alt+0",
         "\x1b"
         ")",
         {Scan(129)}},
        {"Alt+Shift+= is Alt+=",
         "\x1b"
         "+",
         {Scan(131)}},
        {"Polish letter", "ł", {{0x88, 0}}},
        {"Polish capital", "Ż", {{0xBD, 0}}},
        {"other character dropped", "€", {}},
        {"mouse report dropped", "\x1b[<0;10;5M", {}},
        {"focus report dropped", "\x1b[I", {}},
        {"several keys at once", "ab\x1b[A\r", {{'a', 30}, {'b', 48}, Scan(72), {13, 28}}},
        {"Esc before a sequence", "\x1b\x1b[A", {{27, 1}, Scan(72)}},
        {"broken sequence, then a key", "\x1b[1\x03", {{3, 46}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is settled here, so each of these must be decided by its bytes alone.
        EXPECT_EQ(Decode(c.bytes, false), c.keys);
    }
}

TEST(KeyDecoder, WhatStopsShortWaitsThenStandsAlone) {
    const std::vector<KeyCase> cases = {
        {"Esc", "\x1b", {{27, 1}}},     {"Alt+[", "\x1b[", {Scan(26)}},
        {"Alt+O", "\x1bO", {Scan(24)}}, {"cut-off sequence", "\x1b[1;", {}},
        {"cut-off letter", "\xc5", {}}, {"key, then Esc", "q\x1b", {{'q', 16}, {27, 1}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDecoder decoder(polishLetters[0]);
        decoder.Feed(c.bytes);
        // A lone ESC may be the key itself or the start of a sequence, so the decoder must hold it
        // back and say that it does.
        EXPECT_TRUE(decoder.Undecided());
        // Only the last key hangs on the wait: for "q" and ESC two keys are expected and one, the
        // q, comes at once. An empty list is handled apart, as its size minus one would wrap
        // round.
        const std::size_t before = c.keys.empty() ? 0 : c.keys.size() - 1;
        std::size_t decoded = 0;
        while (decoder.Next()) ++decoded;
        EXPECT_EQ(decoded, before) << "keys before the wait";
        EXPECT_EQ(Decode(c.bytes, true), c.keys);
    }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
    KeyDecoder decoder(polishLetters[0]);
    decoder.Feed("\x1b[1");
    // This start could still become Home, with "~" next, or F5, with "5~", so no key may come out
    // yet.
    EXPECT_FALSE(decoder.HasKey());
    decoder.Feed("5~");
    EXPECT_EQ(decoder.Next(), Scan(63));
    // The first of the two UTF-8 bytes of ą; it must be kept until the second arrives.
    decoder.Feed("\xc4");
    EXPECT_FALSE(decoder.HasKey());
    decoder.Feed("\x85");
    EXPECT_EQ(decoder.Next(), HostKey({0xA5, 0}));  // ą
    EXPECT_FALSE(decoder.Undecided());
}

// What no key can be is decided the same way however the terminal's writes cut the bytes.
TEST(KeyDecoder, SequencesTooLongForAKeyAreDroppedWhereverTheBytesAreCut) {
    const std::string longSequence = "\x1b[" + std::string(40, '1') + "~";
    // A digit cannot follow the intermediate byte '+', so that sequence breaks off there and the
    // '0' is typed as a key. After ESC O the third digit rules out a key: ESC O 1 2 3 are dropped,
    // and 9 and P are typed. With a single digit, 5 for Ctrl, the P is still F1 and gives 94.
    const std::vector<KeyCase> cases = {
        {"control sequence of 40 parameter bytes, then a key", longSequence + "a", {{'a', 30}}},
        {"control sequence cut off long, then a key", "\x1b[" + std::string(40, ';') + "\x03", {{3, 46}}},
        {"control sequence too long, broken off after its intermediate byte",
         "\x1b[" + std::string(40, '0') + "+0a",
         {{'0', 11}, {'a', 30}}},
        {"single shift with three digits: dropped, the rest typed", "\x1bO1239P", {{'9', 10}, {'P', 25}}},
        {"single shift with its modifier digit", "\x1bO5P", {Scan(94)}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.bytes, true), c.keys);
        // Both pieces hold at least one byte, and each cut has a decoder of its own, so no state
        // is carried from one cut to the next.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyDecoder decoder(polishLetters[0]);
            decoder.Feed(c.bytes.substr(0, cut));
            decoder.Feed(c.bytes.substr(cut));
            decoder.Settle();
            EXPECT_FALSE(decoder.Undecided());
            std::vector<HostKey> keys;
            while (auto key = decoder.Next()) keys.push_back(*key);
            EXPECT_EQ(keys, c.keys) << "cut after " << cut << " bytes";
        }
    }
}

TEST(KeyDecoder, TheRestOfASequenceTooLongWaitsUndecidedUntilTheWaitRunsOut) {
    KeyDecoder decoder(polishLetters[0]);
    decoder.Feed("\x1b[" + std::string(40, '1'));
    // It can no longer be a key, but its final byte has not come, and what follows would still
    // belong to it. Settle gives up on that rest; without it the '1' fed below would be swallowed.
    EXPECT_TRUE(decoder.Undecided());
    decoder.Settle();
    EXPECT_FALSE(decoder.Undecided());
    decoder.Feed("1");  // after the wait, a key again
    EXPECT_EQ(decoder.Next(), HostKey({'1', 2}));
}

TEST(KeyDecoder, KeepsNoMoreKeysThanItsBufferHolds) {
    KeyDecoder decoder(polishLetters[0]);
    // Twice what fits, with no reading in between: the surplus is dropped. As the letters are all
    // alike, only the number kept is checked, not which ones.
    decoder.Feed(std::string(KeyDecoder::kMaxKeys * 2, 'x'));
    std::size_t count = 0;
    while (decoder.Next()) ++count;
    EXPECT_EQ(count, KeyDecoder::kMaxKeys);
}

}  // namespace
}  // namespace semator::testing

namespace semator::testing {
namespace {

// Presses and keys are compared as two lists, so a case says nothing about their order relative to
// each other.
struct MouseCase {
    const char* what;
    std::string bytes;
    std::vector<PointerPress> presses;
    std::vector<HostKey> keys;  // decoded around them
};

TEST(KeyDecoder, GivesThePressesOfTheMouseWhenTheTerminalReportsThem) {
    // A report is ESC [ < button ; column ; row, ended by M for a press and m for a release.
    // Button 0 is left, 1 middle and 2 right; Shift adds 4, Ctrl 16, motion 32 and the wheel 64,
    // so 20 is the left button with Shift and Ctrl. Cells count from 1, which makes column 0 no
    // cell. The older report sends three bytes, each raised by 32: space, '+' and '6' are button
    // 0, column 11 and row 22, and '#' is 3, a release.
    const std::vector<MouseCase> cases = {
        {"left press", "\x1b[<0;12;22M", {{12, 22, false}}, {}},
        {"right press names", "\x1b[<2;3;22M", {{3, 22, true}}, {}},
        {"with Shift and Ctrl held", "\x1b[<20;5;6M", {{5, 6, false}}, {}},
        {"a release", "\x1b[<0;12;22m", {}, {}},
        {"the middle button", "\x1b[<1;12;22M", {}, {}},
        {"the wheel", "\x1b[<64;12;22M\x1b[<65;12;22M", {}, {}},
        {"motion with a button held", "\x1b[<32;12;22M", {}, {}},
        {"past the screen still decoded", "\x1b[<0;200;90M", {{200, 90, false}}, {}},
        {"no cell", "\x1b[<0;0;5M", {}, {}},
        {"two numbers only", "\x1b[<0;12M", {}, {}},
        {"keys around a press", "a\x1b[<0;1;1Mb", {{1, 1, false}}, {{'a', 30}, {'b', 48}}},
        {"the older report, press and release", "\x1b[M +6\x1b[M#+6", {{11, 22, false}}, {}},
        {"the older report, right button", "\x1b[M\"!!", {{1, 1, true}}, {}},
    };
    for (const MouseCase& c : cases) {
        KeyDecoder decoder(polishLetters[0]);
        // A decoder drops presses until this is asked of it.
        decoder.ReportPresses(true);
        decoder.Feed(c.bytes);
        decoder.Settle();
        std::vector<PointerPress> presses;
        std::vector<HostKey> keys;
        while (auto input = decoder.NextInput()) {
            // An input is a press or a key, never both to be read: the key counts only when there
            // is no press.
            if (input->press) {
                presses.push_back(*input->press);
            } else {
                keys.push_back(input->key);
            }
        }
        EXPECT_EQ(presses, c.presses) << c.what;
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(KeyDecoder, DropsMouseReportsWholeWhenNoneWereAskedFor) {
    // Not a byte of them reaches the game, in one piece or cut anywhere.
    const std::string reports = "\x1b[<0;12;22M\x1b[<0;12;22m\x1b[<2;3;4M";
    // Cuts at 0 and at the full length leave one piece empty, which covers the reports arriving
    // whole.
    for (std::size_t cut = 0; cut <= reports.size(); ++cut) {
        KeyDecoder decoder(polishLetters[0]);
        decoder.Feed(reports.substr(0, cut));
        decoder.Feed(reports.substr(cut));
        decoder.Settle();
        EXPECT_FALSE(decoder.NextInput().has_value()) << "cut at " << cut;
    }
    // A press that was decoded is passed over by a reader of keys alone.
    KeyDecoder decoder(polishLetters[0]);
    decoder.ReportPresses(true);
    decoder.Feed("\x1b[<0;1;1Mx");
    EXPECT_EQ(decoder.Next(), HostKey({'x', 45}));
    EXPECT_FALSE(decoder.Next().has_value());
}

TEST(KeyDecoder, AReportCutInPiecesIsOnePress) {
    const std::string report = "\x1b[<0;45;17M";
    for (std::size_t cut = 1; cut < report.size(); ++cut) {
        KeyDecoder decoder(polishLetters[0]);
        decoder.ReportPresses(true);
        decoder.Feed(report.substr(0, cut));
        // Even a first piece of only ESC gives nothing, since nothing has settled it as the Esc
        // key.
        EXPECT_FALSE(decoder.NextInput().has_value());
        decoder.Feed(report.substr(cut));
        const std::optional<PlayerInput> input = decoder.NextInput();
        // Stops the test here, as the next line reads through the optional.
        ASSERT_TRUE(input && input->press) << "cut at " << cut;
        EXPECT_EQ(*input->press, (PointerPress{45, 17, false}));
    }
}

}  // namespace
}  // namespace semator::testing
