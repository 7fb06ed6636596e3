#pragma once
// Text and number formatting, and the search of the command line for a switch.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace semator {

// n in two characters with a leading zero; 100..255 give their first two digits.
Text<2> TwoDigits(Byte n);
// n in two characters with a leading space.
Text<2> TwoWide(Byte n);
// The digits of n with "," between groups of three, "-" in front when negative.
Text<14> Thousands(std::int32_t n);
// n in plain decimal.
Text<7> NumberText(Word n);
// n right-aligned in six characters.
Text<7> NumberText6(Word n);
// n in plain decimal.
Text<3> ByteText(Byte n);
// count copies of the character, at most 80.
Text<80> RepeatChar(Byte count, Byte character);
// count spaces, at most 80.
Text<80> Spaces(Byte count);
// The number of the last command-line argument equal to the switch, ignoring the case of a..z;
// 0 when none is.
Word FindSwitch(TextView switchText);
// The value of the program's last argument "NAME=value" with the given "NAME=" (any case).
std::optional<std::string> FindSwitchValue(std::string_view nameWithEquals);

}  // namespace semator
