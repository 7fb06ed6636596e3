#pragma once
// Arrays indexed First..Last, as the game numbers its trains, segments and movements.

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace semator {

template <typename T, int First, int Last>
class OneBased {
    static_assert(Last >= First);

public:
    static constexpr int first = First;
    static constexpr int last = Last;

    constexpr T& operator[](int i) { return items_[Index(i)]; }
    constexpr const T& operator[](int i) const { return items_[Index(i)]; }
    constexpr auto begin() { return items_.begin(); }
    constexpr auto end() { return items_.end(); }
    constexpr auto begin() const { return items_.begin(); }
    constexpr auto end() const { return items_.end(); }
    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;

private:
    static constexpr std::size_t Index(int i) {
        // An index outside the array is a fault of the program: stop rather than touch memory.
        if (i < First || i > Last) {
            std::fprintf(stderr, "semator: array index %d outside %d..%d\n", i, First, Last);
            std::abort();
        }
        return static_cast<std::size_t>(i - First);
    }
    std::array<T, Last - First + 1> items_{};
};

}  // namespace semator
