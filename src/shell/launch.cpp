/*
 * Turns the arguments into a Launch by going through them once from left to right. Arguments it
 * does not know are passed over in silence, and the first unusable seed ends the reading with a
 * message in place of the Launch.
 */
#include "shell/launch.h"

#include <ctime>
#include <string_view>

#include "simulation/shift_seed.h"

namespace semator {

namespace {

// Folds only a to z; every other character must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The value of an argument "NAME=value" whose name matches, in any case.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view nameWithEquals) {
    // The length is tested first, so that a whole prefix is compared: "/seed=ab12" gives "ab12",
    // "/SEE" gives no value.
    if (argument.size() < nameWithEquals.size() || !SameLetters(argument.substr(0, nameWithEquals.size()), nameWithEquals)) {
        return std::nullopt;
    }
    return argument.substr(nameWithEquals.size());
}

}  // namespace

std::variant<Launch, std::string> ParseLaunch(const std::vector<std::string>& arguments, const LocalDate& today) {
    Launch launch;
    for (const std::string& argument : arguments) {
        if (auto value = ValueOf(argument, "/SEED=")) {
            const std::optional<std::string> code = SeedCodeOf(*value);
            if (!code) {
                return "semator: /SEED= takes a code of 1 to " + std::to_string(kLongestSeedCode) +
                       " letters and digits, not \"" + std::string(*value) + "\"";
            }
            launch.seedCode = code;
        } else if (SameLetters(argument, "/DAILY")) {
            // Writes the same field as /SEED=, which is how the later of the two wins.
            launch.seedCode = DailySeedCode(today.year, today.month, today.day);
        } else if (SameLetters(argument, "/DEMO")) {
            launch.demo = true;
        }
    }
    return launch;
}

LocalDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become 2026 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace semator
