#include "par/moment_memory.h"

#include <algorithm>

namespace semator {

namespace {

constexpr std::uint64_t kGone = 7;

// Where the train is: 0 still to come, 1 to 3 the tracks, 4 to 6 before the signals, 7 gone.
std::uint64_t PlaceCode(const TrainRecord& t) {
    if (t.departed) return kGone;
    if (t.location >= kOnP1 && t.location <= kBeforeCC) return std::uint64_t{t.location} - kOnP1 + 1;
    return 0;
}

// The ticks of short waits a train on a track still has coming: it waits while it came in later
// than it is now late to leave.
std::uint64_t ShortWaitsLeft(const TrainRecord& t) {
    const int lateToLeave = game.clock > t.departureTime ? game.clock - t.departureTime : 0;
    const int left = t.arrivalLateness - lateToLeave;
    return static_cast<std::uint64_t>(std::clamp(left, 0, 1023));
}

std::size_t HashOf(const MomentKey& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t w : key.words) {
        h ^= w;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<std::size_t>(h);
}

}  // namespace

MomentKey MomentKey::Of(Moment at, bool refreshed, std::uint16_t firstMoves, bool relaxed) {
    MomentKey key;
    key.words[0] = std::uint64_t{at.clock} | std::uint64_t{at.lateTrain} << 16 | std::uint64_t{refreshed} << 21 |
                   std::uint64_t{firstMoves} << 22;
    for (int i = 1; i <= kTrainCount; ++i) {
        const std::uint64_t place = PlaceCode(game.trains[i]);
        const int bit = (i - 1) * 3;
        if (bit < 63) {
            key.words[1] |= place << bit;
        } else {
            key.words[2] |= place;
        }
    }
    for (int track = kPlaceP1; track <= kPlaceP3; ++track) {
        const Byte t = game.holdingPlaces[track].occupant;
        if (t == kNoTrain) continue;
        const std::uint64_t waits =
            relaxed ? (game.trains[t].arrivalLateness >= 2 ? 1 : 0) : ShortWaitsLeft(game.trains[t]);
        key.words[2] |= waits << (3 + (track - kPlaceP1) * 10);
    }
    return key;
}

const MomentValue* MomentMemory::Find(const MomentKey& key) const {
    if (entries_.empty()) return nullptr;
    // Every key holds a clock, so a first word of 0 marks an empty entry.
    const std::size_t home = HashOf(key);
    for (std::size_t n = 0; n < kReach; ++n) {
        const Entry& e = entries_[(home + n) & (kSlots - 1)];
        if (e.key.words[0] == 0) return nullptr;
        if (e.key == key) return &e.value;
    }
    return nullptr;
}

void MomentMemory::Remember(const MomentKey& key, const MomentValue& value) {
    if (entries_.empty()) entries_.assign(kSlots, Entry{});
    ++now_;
    const std::size_t home = HashOf(key);
    Entry* place = nullptr;
    for (std::size_t n = 0; n < kReach; ++n) {
        Entry& e = entries_[(home + n) & (kSlots - 1)];
        if (e.key == key || e.key.words[0] == 0) {
            place = &e;
            break;
        }
        if (place == nullptr || e.age < place->age) place = &e;
    }
    if (place->key.words[0] == 0) ++used_;
    place->key = key;
    place->value = value;
    place->age = now_;
}

}  // namespace semator
