#pragma once
// What the par search remembers of the states it has been at: for each, the least delay still to
// come from there (beyond what the trains already gone have cost), or a bound below it when the
// search stopped short. The memory is of a fixed size:
// when it is full, a new state takes the place of an old one. Forgetting never changes what the
// search finds (a state forgotten is searched again), only how long it takes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "par/shift_in_thought.h"

namespace semator {

// A state of a moment, as much of it as decides what can still happen: the moment, whether it
// has had its first refresh, the movements its set routes allow before that refresh, where each
// train is, and how many short waits each train on a track still has coming.
struct MomentKey {
    std::uint64_t words[3] = {};

    // Relaxed, only whether a train on a track came in late enough for short waits counts.
    static MomentKey Of(Moment at, bool refreshed, std::uint16_t firstMoves, bool relaxed);
    friend bool operator==(const MomentKey&, const MomentKey&) = default;
};

struct MomentValue {
    std::int32_t delay = 0;  // the least delay still to come, or a bound below it
    bool exact = false;
};

class MomentMemory {
public:
    // The most states remembered at once: some 1.25 MiB (more makes the search no faster).
    static constexpr std::size_t kSlots = std::size_t{1} << 15;
    // The slots a state may take, from the one its key points at.
    static constexpr std::size_t kReach = 8;

    // What is known of the state; nothing when it is new or forgotten.
    const MomentValue* Find(const MomentKey& key) const;
    void Remember(const MomentKey& key, const MomentValue& value);
    // The states remembered now.
    std::size_t Size() const { return used_; }

private:
    struct Entry {
        MomentKey key;
        MomentValue value;
        std::uint32_t age = 0;  // when it was remembered: the oldest in reach gives way
    };

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
    std::uint32_t now_ = 0;
};

}  // namespace semator
