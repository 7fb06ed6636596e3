#pragma once
// The game's switches on a command line: whole arguments, the case of a..z ignored.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/text.h"
#include "base/types.h"
#include "base/upper_case.h"

namespace semator {

// The number of the last argument equal to the switch, ignoring the case of a..z; 0 when none
// is. An argument longer than a text can hold never equals a switch.
inline Word SwitchNumber(std::span<const std::string> arguments, TextView switchText) {
    const String wanted = UpperCase(switchText.First(80));
    Word result = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a.size() <= String::capacity && UpperCase(TextView::Of(a)) == wanted) result = static_cast<Word>(i + 1);
    }
    return result;
}

// The value of the last argument that begins with the switch's name and its "=", ignoring the
// case of a..z in the name; none when no argument does.
inline std::optional<std::string_view> SwitchValue(std::span<const std::string> arguments,
                                                   std::string_view nameWithEquals) {
    std::optional<std::string_view> value;
    for (const std::string& a : arguments) {
        if (a.size() < nameWithEquals.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < nameWithEquals.size() && same; ++i) {
            same = UpperCase(a[i]) == UpperCase(nameWithEquals[i]);
        }
        if (same) value = std::string_view(a).substr(nameWithEquals.size());
    }
    return value;
}

}  // namespace semator
