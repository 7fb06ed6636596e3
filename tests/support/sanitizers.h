#pragma once
// Whether the tests run under the sanitizers, which make a shift some fifty times slower: tests
// that play many shifts play fewer there.

namespace semator::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
inline constexpr bool kUnderSanitizers = __has_feature(address_sanitizer);
#else
inline constexpr bool kUnderSanitizers = false;
#endif

}  // namespace semator::testing
