#include "host/live_host.h"

#include <algorithm>
#include <utility>

namespace semator {

namespace {

// Readings of the clock within one hundredth, after the first, that do not wait for the next.
constexpr unsigned kFreeRepeatedReadings = 4;
// Hundredths between two looks at the wall clock.
constexpr std::uint64_t kStepsBetweenWallLooks = 100;
// Standard output held while the game is on the screen, at most.
constexpr std::size_t kMaxHeldOutput = 1 << 16;

}  // namespace

std::uint32_t LiveHost::ReadClock() {
    Prepare();
    const std::int64_t now = SteadyNow();
    std::uint64_t step = clock_.StepsAt(now);
    // Once a second the time of day is set right by the wall clock, should that have moved.
    if (step >= nextWallLook_) {
        clock_.Follow(WallTimeOfDay(), now);
        nextWallLook_ = step + kStepsBetweenWallLooks;
    }
    // A few readings may share a hundredth: one step of the game reads the clock up to three
    // times, and each of them waiting for the next hundredth would make every tick longer. More
    // readings than that mean the program polls the clock.
    const bool serving = !ServingNoKeys();
    const bool atWork = std::exchange(keysWaitInProgram_, false) || !keys_.empty();
    if (lastStep_ && step <= *lastStep_ && ++repeatedReadings_ > kFreeRepeatedReadings && !(serving && atWork)) {
        // The program waits on the clock: show the screen and sleep until the next hundredth, or
        // until a key comes; in a wait that serves no keys, until its end.
        Present();
        SleepUntil(serving ? *lastStep_ + 1 : *noKeysUntil_, serving);
        step = clock_.StepsAt(SteadyNow());
    }
    if (!lastStep_ || step > *lastStep_) repeatedReadings_ = 0;
    lastStep_ = step;
    return clock_.TimeOfDay(step);
}

void LiveHost::IdleUntil(std::uint32_t timeOfDay) {
    Prepare();
    const bool serving = !ServingNoKeys();
    if (serving && !keys_.empty()) return;
    const std::optional<std::uint64_t> until = StepAhead(timeOfDay);
    if (!until) return;
    Present();
    SleepUntil(*until, serving);
}

void LiveHost::ServesNoKeysUntil(std::uint32_t timeOfDay) { noKeysUntil_ = StepAhead(timeOfDay); }

std::optional<std::uint64_t> LiveHost::StepAhead(std::uint32_t timeOfDay) const {
    if (!lastStep_) return std::nullopt;
    // Hundredths from the last reading to that time, across midnight. A time already reached,
    // or further ahead than any wait of the program, is no reason to sleep.
    const std::uint32_t ahead = (timeOfDay + kHundredthsPerDay - clock_.TimeOfDay(*lastStep_)) % kHundredthsPerDay;
    if (ahead == 0 || ahead > kLongestIdle) return std::nullopt;
    return *lastStep_ + ahead;
}

bool LiveHost::ServingNoKeys() const { return noKeysUntil_ && lastStep_ && *lastStep_ < *noKeysUntil_; }

void LiveHost::SleepUntil(std::uint64_t step, bool untilAKey) {
    const std::int64_t deadline = clock_.StartOfStep(step);
    const std::uint64_t keysBefore = keysArrived_;
    while (SteadyNow() < deadline && !(untilAKey && keysArrived_ != keysBefore)) {
        if (PauseWanted()) {
            Enqueue(KeyOfCharacter('P'));
            continue;
        }
        Await(deadline);
    }
}

std::optional<HostKey> LiveHost::PollKey() {
    Prepare();
    if (keys_.empty()) Await(0);
    while (!keys_.empty() && keys_.front().press) {
        if (!AnswerPress()) return std::nullopt;
    }
    if (keys_.empty()) return std::nullopt;
    const HostKey key = keys_.front().key;
    keys_.pop_front();
    if (std::exchange(showingOver_, false)) ShowOverBottomRow(std::nullopt);
    return key;
}

bool LiveHost::AnswerPress() {
    const PointerPress press = *keys_.front().press;
    PointerAnswer answer = pointer ? pointer(press) : PointerAnswer{};
    if (answer.later) return false;
    keys_.pop_front();
    for (auto key = answer.keys.rbegin(); key != answer.keys.rend(); ++key) keys_.push_front({*key, std::nullopt});
    if (answer.shown || std::exchange(showingOver_, false)) ShowOverBottomRow(answer.shown);
    showingOver_ = answer.shown.has_value();
    // What a press shows is seen at once, even while the game has nothing else to show.
    if (answer.shown) Present();
    return true;
}

void LiveHost::WaitForKey() {
    Prepare();
    Await(0);
    while (keys_.empty()) {
        Present();
        Await(std::nullopt);
    }
}

void LiveHost::Enqueue(const PlayerInput& input) {
    // A full queue gives up its oldest key: after a flood the keys typed last are the ones served,
    // and the next key the player types is never lost.
    if (keys_.size() >= KeyDecoder::kMaxKeys) keys_.pop_front();
    keys_.push_back(input);
    ++keysArrived_;
}

const AdapterFont& LiveHost::Font() {
    std::optional<PolishLetterCodes> letters = fontLetters ? fontLetters() : std::nullopt;
    if (!font_ || font_->Letters() != letters) {
        font_.emplace(letters);
        FontChanged();
    }
    return *font_;
}

void LiveHost::HoldOutput(std::span<const std::uint8_t> bytes) {
    const std::size_t room = kMaxHeldOutput - std::min(kMaxHeldOutput, heldOutput_.size());
    heldOutput_.append(reinterpret_cast<const char*>(bytes.data()), std::min(room, bytes.size()));
}

std::string LiveHost::TakeHeldOutput() {
    std::string held = std::move(heldOutput_);
    heldOutput_.clear();
    return held;
}

}  // namespace semator
