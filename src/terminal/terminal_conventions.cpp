/*
 * Reads the locale and colour settings of the environment and turns them into plain answers about
 * the terminal. The decisions on names and values sit in functions that take them as arguments,
 * while TakeUtf8Locale and ColourConventionsOfEnvironment fetch the variables and pass them on.
 * Only TakeUtf8Locale changes anything: the character type of the whole process.
 */
#include "terminal/terminal_conventions.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace semator {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which bytes above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Keeps unset (none) apart from set but empty. The view points into the environment itself, so it
// holds only until the variable is changed.
std::optional<std::string_view> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

// Asks about the locale in force now, so setlocale has to come first.
bool CodesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (Lower(codeset) == "utf-8" || Lower(codeset) == "utf8");
}

}  // namespace

bool NamesUtf8(std::string_view locale) {
    // language_TERRITORY.CODESET@modifier: the codeset alone decides.
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    // In "en_US.utf8@euro" the dot is at 5 and the @ at 10, which leaves 4 characters, "utf8".
    // Without an @ the length comes out huge and substr stops at the end of the name.
    const std::string codeset = Lower(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    return codeset == "utf-8" || codeset == "utf8";
}

std::optional<std::string_view> CharacterTypeLocale(std::optional<std::string_view> all,
                                                    std::optional<std::string_view> ctype,
                                                    std::optional<std::string_view> lang) {
    for (const auto& name : {all, ctype, lang}) {
        if (name && !name->empty()) return name;
    }
    return std::nullopt;
}

bool TakeUtf8Locale() {
    // Only the character type: numbers and messages stay as the program expects them.
    if (std::setlocale(LC_CTYPE, "") != nullptr && CodesetIsUtf8()) return true;
    const auto name = CharacterTypeLocale(Variable("LC_ALL"), Variable("LC_CTYPE"), Variable("LANG"));
    if (!name || !NamesUtf8(*name)) return false;
    // The locale is UTF-8 by its name but its data is missing: any UTF-8 will do for the letters.
    for (const char* installed : {"C.UTF-8", "C.utf8"}) {
        // The codeset is checked as well, since a successful setlocale alone does not prove UTF-8.
        if (std::setlocale(LC_CTYPE, installed) != nullptr && CodesetIsUtf8()) return true;
    }
    return false;
}

ColourConventions ColourConventionsOf(std::optional<std::string_view> noColor,
                                      std::optional<std::string_view> colorTerm) {
    ColourConventions conventions;
    // Only emptiness counts, so NO_COLOR=0 turns colour off too.
    conventions.none = noColor && !noColor->empty();
    if (colorTerm) {
        const std::string value = Lower(*colorTerm);
        conventions.direct = value == "truecolor" || value == "24bit";
    }
    return conventions;
}

ColourConventions ColourConventionsOfEnvironment() {
    return ColourConventionsOf(Variable("NO_COLOR"), Variable("COLORTERM"));
}

}  // namespace semator
