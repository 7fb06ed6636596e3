#include "console/formatting.h"

#include <array>
#include <string>

#include "base/switches.h"
#include "pc/machine.h"

namespace semator {

namespace {

// The digits of n (with "-" when negative), right-aligned in width characters.
String Decimal(std::int64_t n, std::size_t width = 0) {
    // Written from the right end of the buffer; 20 digits and a sign hold any 64-bit number.
    std::array<Byte, 21> buffer{};
    std::size_t at = buffer.size();
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
        buffer[--at] = static_cast<Byte>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) buffer[--at] = '-';
    const std::size_t length = buffer.size() - at;
    String s;
    for (std::size_t i = length; i < width; ++i) s.Append(Byte{' '});
    return s.Append(TextView(buffer.data() + at, length));
}

}  // namespace

Text<2> TwoDigits(Byte n) {
    const int shown = n >= 100 ? n / 10 : n;  // 100..255 give their first two digits
    Text<2> t;
    t.Append(static_cast<Byte>('0' + shown / 10));
    t.Append(static_cast<Byte>('0' + shown % 10));
    return t;
}

Text<2> TwoWide(Byte n) {
    Text<2> t = TwoDigits(n);
    if (n < 10) t[0] = ' ';
    return t;
}

Text<14> Thousands(std::int32_t n) {
    std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    std::string digits = std::to_string(magnitude);
    // Insert "," before character p (1-based), counting down in groups of three.
    for (int p = static_cast<int>(digits.size()) - 2; p > 1; p -= 3)
        digits.insert(static_cast<std::size_t>(p - 1), 1, ',');
    if (n < 0) digits.insert(digits.begin(), '-');
    return TextView(reinterpret_cast<const Byte*>(digits.data()), digits.size());
}

Text<7> NumberText(Word n) { return Decimal(n); }
Text<7> NumberText6(Word n) { return Decimal(n, 6); }
Text<3> ByteText(Byte n) { return Decimal(n); }

Text<80> RepeatChar(Byte count, Byte character) {
    std::array<Byte, Text<80>::capacity> run;
    run.fill(character);
    return Text<80>(TextView(run.data(), std::min<std::size_t>(count, run.size())));
}

Text<80> Spaces(Byte count) { return RepeatChar(count, ' '); }

Word FindSwitch(TextView switchText) { return SwitchNumber(pc::machine().dos.Arguments(), switchText); }

std::optional<std::string> FindSwitchValue(std::string_view nameWithEquals) {
    const std::optional<std::string_view> value = SwitchValue(pc::machine().dos.Arguments(), nameWithEquals);
    if (!value) return std::nullopt;
    return std::string(*value);
}

}  // namespace semator
