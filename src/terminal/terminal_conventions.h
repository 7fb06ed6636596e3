#pragma once
// What the environment says of the terminal by the usual conventions: a UTF-8 locale by its
// name, NO_COLOR, COLORTERM.

#include <optional>
#include <string_view>

namespace semator {

// Whether a locale name (as in LANG) names UTF-8: "pl_PL.UTF-8", "en_US.utf8@euro", "C.UTF-8".
bool NamesUtf8(std::string_view locale);
// The locale name that rules the character type: LC_ALL, else LC_CTYPE, else LANG (the first set
// and not empty), as the C library reads them.
std::optional<std::string_view> CharacterTypeLocale(std::optional<std::string_view> all,
                                                    std::optional<std::string_view> ctype,
                                                    std::optional<std::string_view> lang);
// Sets the character type from the environment; true when it is UTF-8. A UTF-8 locale whose data
// is not installed counts by its name, with the C library's own UTF-8 in its place.
bool TakeUtf8Locale();

struct ColourConventions {
    bool none = false;    // NO_COLOR set and not empty: no colour at all
    bool direct = false;  // COLORTERM truecolor or 24bit: the terminal shows direct colour
};
ColourConventions ColourConventionsOf(std::optional<std::string_view> noColor,
                                      std::optional<std::string_view> colorTerm);
// The conventions of this process's environment.
ColourConventions ColourConventionsOfEnvironment();

}  // namespace semator
