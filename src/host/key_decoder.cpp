#include "host/key_decoder.h"

#include <vector>

#include "base/keys.h"

namespace semator {

namespace {

constexpr char kEscape = 0x1B;
// A control sequence longer than this is no key: it is dropped.
constexpr std::size_t kLongestSequence = 32;

// The keys of the PC keyboard's rows, unshifted and shifted, from the scan code of the first.
struct KeyRow {
    std::uint8_t firstScan;
    std::string_view plain;
    std::string_view shifted;
};
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

constexpr std::uint8_t kScanFirstDigitRow = 2;  // "1" ...
constexpr std::uint8_t kScanLastDigitRow = 13;  // ... "="

// Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del: alone, with Ctrl, with Alt.
enum class Nav { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete };
constexpr std::array<std::uint8_t, 10> kNavPlain = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
constexpr std::array<std::uint8_t, 10> kNavCtrl = {119, 141, 132, 115, 116, 117, 145, 118, 146, 147};
constexpr std::array<std::uint8_t, 10> kNavAlt = {151, 152, 153, 155, 157, 159, 160, 161, 162, 163};

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The modifier parameter of a terminal's key sequence: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers ModifiersOf(int parameter) {
    const int m = parameter > 1 ? parameter - 1 : 0;
    return {(m & 1) != 0, (m & 10) != 0, (m & 4) != 0};
}

HostKey NavKey(Nav nav, Modifiers m) {
    const auto i = static_cast<std::size_t>(nav);
    return {0, m.ctrl ? kNavCtrl[i] : m.alt ? kNavAlt[i] : kNavPlain[i]};
}

// F1..F12 with Shift, Ctrl or Alt as the PC gives them.
HostKey FunctionKey(int n, Modifiers m) {
    if (n <= 10) {
        const int base = m.ctrl ? 94 : m.alt ? 104 : m.shift ? 84 : 59;
        return {0, static_cast<std::uint8_t>(base + n - 1)};
    }
    const int base = m.ctrl ? 137 : m.alt ? 139 : m.shift ? 135 : 133;
    return {0, static_cast<std::uint8_t>(base + n - 11)};
}

// Alt with a character key: 0 and the key's scan code. The keys of the digit row, "-" and "="
// (shifted or not: Alt+Shift+3 is Alt+3) have codes of their own, 120 to 131.
std::optional<HostKey> AltKey(std::uint8_t c) {
    if (c == '\r') return HostKey{0, scan::kEnter};
    if (c == 0x7F || c == 0x08) return HostKey{0, scan::kBackspace};
    if (c == '\t') return HostKey{0, 0xA5};
    if (c == ' ' || c >= 0x7F || c < 0x20) return std::nullopt;
    const std::uint8_t s = ScanOfCharacter(c);
    if (s == 0) return std::nullopt;
    if (s >= kScanFirstDigitRow && s <= kScanLastDigitRow)
        return HostKey{0, static_cast<std::uint8_t>(120 + s - kScanFirstDigitRow)};
    return HostKey{0, s};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes of a control sequence after ESC [: parameters, intermediates, and the final byte.
bool IsParameterByte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediateByte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The numbers of a parameter string "1;5": empty ones are 0, sub-parameters after ":" are ignored.
std::vector<int> ParametersOf(std::string_view text) {
    std::vector<int> values(1, 0);
    bool sub = false;
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (IsDigit(c) && !sub && values.back() < 10000) {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

// The cursor keys and F1..F4 by the final letter that CSI and SS3 sequences share.
std::optional<HostKey> LetterKey(char final, Modifiers m) {
    switch (final) {
        case 'A': return NavKey(Nav::Up, m);
        case 'B': return NavKey(Nav::Down, m);
        case 'C': return NavKey(Nav::Right, m);
        case 'D': return NavKey(Nav::Left, m);
        case 'H': return NavKey(Nav::Home, m);
        case 'F': return NavKey(Nav::End, m);
        case 'P': return FunctionKey(1, m);
        case 'Q': return FunctionKey(2, m);
        case 'R': return FunctionKey(3, m);
        case 'S': return FunctionKey(4, m);
        default: return std::nullopt;
    }
}

// The key of a CSI sequence with its parameters and final byte, if it is a key.
std::optional<HostKey> ControlSequenceKey(const std::vector<int>& p, char final) {
    const int first = p[0] == 0 ? 1 : p[0];
    const Modifiers m = ModifiersOf(p.size() > 1 ? p[1] : 1);
    if (auto key = LetterKey(final, m)) return key;
    switch (final) {
        case 'Z': return HostKey{0, scan::kTab};  // Shift+Tab
        case '~': break;
        default: return std::nullopt;
    }
    switch (first) {
        case 1:
        case 7: return NavKey(Nav::Home, m);
        case 2: return NavKey(Nav::Insert, m);
        case 3: return NavKey(Nav::Delete, m);
        case 4:
        case 8: return NavKey(Nav::End, m);
        case 5: return NavKey(Nav::PageUp, m);
        case 6: return NavKey(Nav::PageDown, m);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return FunctionKey(first - 10, m);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return FunctionKey(first - 11, m);
        case 23:
        case 24: return FunctionKey(first - 12, m);
        default: return std::nullopt;
    }
}

// The key of an SS3 sequence (ESC O and one byte): cursor keys, F1..F4 and the keypad.
std::optional<HostKey> SingleShiftKey(char final, Modifiers m) {
    if (auto key = LetterKey(final, m)) return key;
    if (final == 'M') return HostKey{13, scan::kEnter};
    // The keypad in application mode: ESC O j .. ESC O y.
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') {
        const auto c = static_cast<std::uint8_t>(kKeypad[static_cast<std::size_t>(final - 'j')]);
        return HostKey{c, ScanOfCharacter(c)};
    }
    if (final == 'X') return HostKey{'=', ScanOfCharacter('=')};
    return std::nullopt;
}

}  // namespace

std::uint8_t ScanOfCharacter(std::uint8_t c) {
    if (c == ' ') return scan::kSpace;
    for (const KeyRow& row : kKeyRows) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            if (static_cast<std::uint8_t>(row.plain[i]) == c || static_cast<std::uint8_t>(row.shifted[i]) == c) {
                return static_cast<std::uint8_t>(row.firstScan + i);
            }
        }
    }
    return 0;
}

void KeyDecoder::Feed(std::string_view bytes) {
    pending_.append(bytes);
    while (!pending_.empty()) {
        const std::size_t taken = DecodeOne(false);
        if (taken == 0) break;
        pending_.erase(0, taken);
    }
}

void KeyDecoder::Settle() {
    while (!pending_.empty()) pending_.erase(0, DecodeOne(true));
    dropping_ = Dropping::kNothing;
}

std::optional<HostKey> KeyDecoder::Next() {
    while (!keys_.empty() && keys_.front().press) keys_.pop_front();
    if (keys_.empty()) return std::nullopt;
    const HostKey key = keys_.front().key;
    keys_.pop_front();
    return key;
}

std::optional<PlayerInput> KeyDecoder::NextInput() {
    if (keys_.empty()) return std::nullopt;
    PlayerInput input = keys_.front();
    keys_.pop_front();
    return input;
}

void KeyDecoder::Emit(HostKey key) {
    if (keys_.size() < kMaxKeys) keys_.push_back({key, std::nullopt});
}

void KeyDecoder::EmitPress(int button, int column, int row) {
    // The left button presses, the right one names; the middle one, the wheel, motion and the
    // releases do nothing. Shift, Alt and Ctrl held (4, 8, 16) change nothing.
    if ((button & ~(4 | 8 | 16)) > 2 || (button & 3) == 1) return;
    if (column < 1 || row < 1 || keys_.size() >= kMaxKeys) return;
    keys_.push_back({{}, PointerPress{column, row, (button & 3) == 2}});
}

std::size_t KeyDecoder::DecodeOldMouseReport(bool settle) {
    // ESC [ M and three bytes: the button, the column and the row, each plus 32.
    if (pending_.size() < 6) return settle ? pending_.size() : 0;
    const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<std::uint8_t>(pending_[i])) - 32; };
    // A release is button 3.
    if (byte(3) != 3) EmitPress(byte(3), byte(4), byte(5));
    return 6;
}

std::size_t KeyDecoder::DecodeOne(bool settle) {
    const auto b = static_cast<std::uint8_t>(pending_[0]);
    if (dropping_ != Dropping::kNothing) {
        // The rest of a control sequence too long for a key, read as the sequence itself would be:
        // parameter bytes, intermediate bytes, the final byte; anything else breaks it off.
        if (dropping_ == Dropping::kParameters && IsParameterByte(b)) return 1;
        if (IsIntermediateByte(b)) {
            dropping_ = Dropping::kIntermediates;
            return 1;
        }
        dropping_ = Dropping::kNothing;
        if (IsFinalByte(b)) return 1;
    }
    switch (b) {
        case 0x00: Emit({0, 3}); return 1;  // Ctrl+2
        case 0x03: Emit({3, ScanOfCharacter('c')}); return 1;
        case 0x08:
        case 0x7F: Emit({8, scan::kBackspace}); return 1;
        case 0x09: Emit({9, scan::kTab}); return 1;
        case 0x0A: Emit({10, scan::kEnter}); return 1;  // Ctrl+Enter
        case 0x0D: Emit({13, scan::kEnter}); return 1;
        case 0x1B: return DecodeEscape(settle);
        default: break;
    }
    if (b < 0x1B) {
        Emit({b, ScanOfCharacter(static_cast<std::uint8_t>('a' + b - 1))});
        return 1;
    }
    if (b < 0x20) {
        static constexpr std::array<std::uint8_t, 4> kScans = {0x2B, 0x1B, 0x07, 0x0C};  // Ctrl+\ ] ^ _
        Emit({b, kScans[b - 0x1C]});
        return 1;
    }
    if (b < 0x7F) {
        Emit({b, ScanOfCharacter(b)});
        return 1;
    }
    return DecodeUtf8(settle);
}

std::size_t KeyDecoder::DecodeEscape(bool settle) {
    if (pending_.size() == 1) {
        if (!settle) return 0;
        Emit({27, scan::kEscape});
        return 1;
    }
    const char next = pending_[1];
    if (next == '[') return DecodeControlSequence(settle);
    if (next == 'O') return DecodeSingleShift(settle);
    if (next != kEscape) {
        if (auto key = AltKey(static_cast<std::uint8_t>(next))) {
            Emit(*key);
            return 2;
        }
    }
    // Esc followed by something that is no Alt key: the Esc key, and the rest on its own.
    Emit({27, scan::kEscape});
    return 1;
}

std::size_t KeyDecoder::DecodeControlSequence(bool settle) {
    if (pending_.size() == 2) {
        if (!settle) return 0;
        Emit(*AltKey('['));
        return 2;
    }
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    if (pending_[2] == '[') {
        if (pending_.size() < 4) return settle ? pending_.size() : 0;
        const char f = pending_[3];
        if (f >= 'A' && f <= 'E') Emit(FunctionKey(f - 'A' + 1, {}));
        return 4;
    }
    if (pressesReported_ && pending_[2] == 'M') return DecodeOldMouseReport(settle);
    std::size_t i = 2;
    while (i < pending_.size() && IsParameterByte(static_cast<std::uint8_t>(pending_[i]))) ++i;
    const std::size_t parametersEnd = i;
    while (i < pending_.size() && IsIntermediateByte(static_cast<std::uint8_t>(pending_[i]))) ++i;
    if (i > kLongestSequence) {
        // Too long for a key: dropped, and so is the rest of it, in this piece or the next ones.
        dropping_ = i > parametersEnd ? Dropping::kIntermediates : Dropping::kParameters;
        return i;
    }
    if (i == pending_.size()) return settle ? pending_.size() : 0;  // wait for the rest
    const char final = pending_[i];
    if (!IsFinalByte(static_cast<std::uint8_t>(final))) return i;  // broken off: drop what came so far
    const std::string_view parameters(pending_.data() + 2, parametersEnd - 2);
    // A mouse report, "ESC [ < button ; column ; row M" (m on release), when the terminal was
    // asked for them.
    if (!parameters.empty() && parameters[0] == '<' && parametersEnd == i && (final == 'M' || final == 'm')) {
        const std::vector<int> p = ParametersOf(parameters.substr(1));
        if (pressesReported_ && final == 'M' && p.size() == 3) EmitPress(p[0], p[1], p[2]);
        return i + 1;
    }
    const bool plain = parametersEnd == i && (parameters.empty() || IsDigit(parameters[0]) || parameters[0] == ';');
    if (plain) {
        if (auto key = ControlSequenceKey(ParametersOf(parameters), final)) Emit(*key);
    }
    return i + 1;
}

std::size_t KeyDecoder::DecodeSingleShift(bool settle) {
    // ESC O, an optional modifier digit (some terminals send ESC O 5 P), and the final byte.
    // Three digits make no key: those five bytes are dropped, whatever follows, so that the
    // outcome does not depend on where the terminal's writes were cut.
    constexpr std::size_t kMostDigits = 2;
    std::size_t i = 2;
    while (i < pending_.size() && IsDigit(pending_[i])) {
        if (++i > 2 + kMostDigits) return i;
    }
    if (i == pending_.size()) {
        if (!settle) return 0;
        if (i == 2) Emit(*AltKey('o'));
        return i;
    }
    const int modifier = i > 2 ? pending_[i - 1] - '0' : 1;
    if (auto key = SingleShiftKey(pending_[i], ModifiersOf(modifier))) Emit(*key);
    return i + 1;
}

std::size_t KeyDecoder::DecodeUtf8(bool settle) {
    const auto lead = static_cast<std::uint8_t>(pending_[0]);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 1;  // no character starts here
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= pending_.size()) return settle ? 1 : 0;
        const auto c = static_cast<std::uint8_t>(pending_[k]);
        if ((c & 0xC0) != 0x80) return 1;
        point = (point << 6) | (c & 0x3F);
    }
    for (std::size_t p = 0; p < kPolishLetterPoints.size(); ++p) {
        if (kPolishLetterPoints[p] == point) Emit({letters_[p], 0});
    }
    // Other characters have no key on the Polish keyboard of the PC: they are dropped.
    return length;
}

}  // namespace semator
