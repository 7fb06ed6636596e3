#pragma once
// What the par search remembers of the states it has been at: for each, the least delay still to
// come from there (beyond what the trains already gone have cost), or a bound below it when the
// search stopped short, and the choice that leads to the least.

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
    long delay = 0;  // the least delay still to come, or a bound below it
    bool exact = false;
    int choice = 0;  // when exact: the choice that reaches it
};

class MomentMemory {
public:
    // What is known of the state; nothing when it is new.
    const MomentValue* Find(const MomentKey& key) const;
    void Remember(const MomentKey& key, const MomentValue& value);
    std::size_t Size() const { return used_; }

private:
    struct Entry {
        MomentKey key;
        MomentValue value;
    };
    std::size_t SlotOf(const MomentKey& key) const;
    void Grow();

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

}  // namespace semator
