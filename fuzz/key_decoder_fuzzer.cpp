// Feeds the key decoder arbitrary bytes in uneven pieces, with the wait for more bytes running out
// (Settle) at arbitrary points, and checks what it makes of them:
//   - after the last Settle nothing is left undecided;
//   - never more than the cap of keys waits at once;
//   - every key is one the PC keyboard can deliver;
//   - every press of the mouse is on a cell (column and row from 1), and only when reported;
//   - between two Settles, the keys and presses do not depend on how the bytes were split.
//
// The input: one byte choosing the code page of the Polish letters (its value modulo 6) and
// whether the terminal reports the mouse (bit 7), then pieces, each a control byte and up to 31 bytes of terminal
// input.
//   control  bits 0..4 the length of the piece, bit 5 Settle after it, bit 6 take the keys
//            decoded so far (otherwise they pile up, up to the cap).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "polish/code_page.h"

namespace {

using semator::HostKey;
using semator::KeyDecoder;
using semator::PlayerInput;
using semator::PolishLetterCodes;

// A key taken, or a press with its cell and button (its key empty).
struct Taken {
    HostKey key;
    int column = 0;
    int row = 0;
    bool naming = false;
    friend bool operator==(const Taken&, const Taken&) = default;
};

[[noreturn]] void Fail(const char* what, HostKey key = {}) {
    std::fprintf(stderr, "key decoder fuzzer: %s (key %d, %d)\n", what, key.character, key.scan);
    std::abort();
}

bool Between(std::uint8_t v, std::uint8_t low, std::uint8_t high) { return v >= low && v <= high; }

// The scan codes the PC keyboard delivers after a 0: Ctrl+2, Alt with a character key, the function
// keys alone and with Shift, Ctrl or Alt, the cursor block alone and with Ctrl or Alt, Alt with
// the digits, "-" and "=", Shift+Tab and Alt+Tab.
bool ExtendedScan(std::uint8_t s) {
    return s == 3 || Between(s, 14, 28) || Between(s, 30, 41) || Between(s, 43, 53) || Between(s, 59, 68) ||
           Between(s, 71, 73) || s == 75 || s == 77 || Between(s, 79, 113) || Between(s, 115, 141) ||
           Between(s, 145, 147) || Between(s, 151, 153) || s == 155 || s == 157 || Between(s, 159, 163) || s == 0xA5;
}

// A character key: any code with no scan code, as the keyboard driver gives the Polish letters
// and Alt with the keypad gives any code; or ASCII with the scan code of a key of the main block.
bool CharacterKey(HostKey key) { return key.scan == 0 || (key.character < 0x80 && Between(key.scan, 1, 0x39)); }

void CheckKey(HostKey key) {
    const bool sound = key.character == 0 ? ExtendedScan(key.scan) : CharacterKey(key);
    if (!sound) Fail("a key the PC keyboard cannot deliver", key);
}

// Takes every waiting key and press; there are never more than the cap.
void Take(KeyDecoder& decoder, bool pressesReported, std::vector<Taken>& into) {
    std::size_t taken = 0;
    while (auto input = decoder.NextInput()) {
        if (++taken > KeyDecoder::kMaxKeys) Fail("more keys wait than the cap");
        if (input->press) {
            if (!pressesReported) Fail("a press the terminal was not asked for");
            if (input->press->column < 1 || input->press->row < 1) Fail("a press on no cell");
            into.push_back({{}, input->press->column, input->press->row, input->press->naming});
        } else {
            CheckKey(input->key);
            into.push_back({input->key});
        }
    }
}

// The same bytes in one piece, with the same Settles, taken at the same points: the keys must be
// the same.
struct Reference {
    Reference(const PolishLetterCodes& letters, bool presses) : decoder(letters) { decoder.ReportPresses(presses); }
    void Add(const char* bytes, std::size_t n) { pending.append(bytes, n); }
    void Flush(bool settle) {
        decoder.Feed(pending);
        pending.clear();
        if (settle) decoder.Settle();
    }
    KeyDecoder decoder;
    std::string pending;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const PolishLetterCodes letters = semator::polishLetters[data[0] % semator::polishLetters.size()];
    const bool presses = (data[0] & 0x80) != 0;
    KeyDecoder decoder(letters);
    decoder.ReportPresses(presses);
    Reference reference(letters, presses);
    std::vector<Taken> keys;
    std::vector<Taken> expected;
    std::size_t i = 1;
    while (i < size) {
        const std::uint8_t control = data[i++];
        std::size_t n = control & 0x1F;
        if (n > size - i) n = size - i;
        const auto* bytes = reinterpret_cast<const char*>(data + i);
        decoder.Feed(std::string_view(bytes, n));
        reference.Add(bytes, n);
        i += n;
        const bool settle = (control & 0x20) != 0;
        const bool take = (control & 0x40) != 0;
        if (settle) decoder.Settle();
        if (settle || take) {
            // The reference sees the bytes only up to here, so that its cap falls at the same point.
            reference.Flush(settle);
            Take(decoder, presses, keys);
            Take(reference.decoder, presses, expected);
            if (keys != expected) Fail("the keys depend on how the bytes were split");
        }
    }
    decoder.Settle();
    if (decoder.Undecided()) Fail("bytes are left undecided after Settle");
    reference.Flush(true);
    Take(decoder, presses, keys);
    Take(reference.decoder, presses, expected);
    if (keys != expected) Fail("the keys depend on how the bytes were split");
    return 0;
}
