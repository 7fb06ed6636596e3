#pragma once
// The code of a shift to share: 1 to 12 letters and digits, shown in upper case, and the seed of
// the late running it stands for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace semator {

inline constexpr std::size_t kLongestSeedCode = 12;

// The code as players are shown it (upper case), or none when it is not 1 to 12 letters and digits.
std::optional<std::string> SeedCodeOf(std::string_view given);
// The code of the shift of the day: the local date as eight digits, year first.
std::string DailySeedCode(int year, int month, int day);
// The seed the late running is drawn from, for a code as SeedCodeOf gives it.
std::uint64_t SeedValueOf(std::string_view code);

}  // namespace semator
