/*
 * Answers the program from recorded events instead of the machine. A read goes through Expect,
 * which takes the next event and throws OutOfStep when its kind does not fit the call; at a wait
 * the screen is compared first. The viewer may be null. Once the program has ended, Finish must be
 * called to catch events left over.
 */
#include "recording/replay_host.h"

namespace semator {

void ReplayHost::Attach(const pc::VideoAdapter& adapter) {
    Host::Attach(adapter);
    if (viewer_ != nullptr) viewer_->Attach(adapter);
}

// An event is used up even when it does not fit. kNoKey and kScreen each stand for a pair, since
// the caller cannot know beforehand which of the two was recorded.
const Event& ReplayHost::Expect(EventKind kind, const char* what) {
    const Event* e = recording_.Next();
    if (e == nullptr) throw OutOfStep{std::string("the game ") + what + " after the recording's end", true};
    const bool eitherKey = kind == EventKind::kNoKey && e->kind == EventKind::kKey;
    const bool eitherScreen = kind == EventKind::kScreen && e->kind == EventKind::kScreenSame;
    if (e->kind != kind && !eitherKey && !eitherScreen) {
        throw OutOfStep{std::string("the game ") + what + " where the recording has " + Describe(*e)};
    }
    return *e;
}

std::uint32_t ReplayHost::ReadClock() {
    const Event& e = Expect(EventKind::kClock, "read the clock");
    const std::uint32_t reading = lastReading_ + e.value;
    // The first reading is only a starting point: its event counts from 0, not from an earlier
    // moment of the shift.
    if (readClock_) {
        // Time runs on as a clock of the day does: across midnight too.
        const std::uint32_t before = lastReading_ % kHundredthsPerDay;
        const std::uint32_t now = reading % kHundredthsPerDay;
        // The added day keeps the unsigned difference from going below zero: from 8639990 to 10 it
        // gives 20.
        elapsed_ += (now + kHundredthsPerDay - before) % kHundredthsPerDay;
    }
    readClock_ = true;
    lastReading_ = reading;
    if (viewer_ != nullptr) viewer_->Reach(elapsed_);
    return reading;
}

void ReplayHost::CheckScreen() {
    if (adapter_ == nullptr) return;
    const Event& e = Expect(EventKind::kScreen, "waited");
    const std::uint32_t check = screenCheck_.Of(*adapter_);
    // kScreenSame carries no check of its own, so the one before, already matched, stands in.
    const std::uint32_t recorded = e.kind == EventKind::kScreenSame ? lastCheck_ : e.value;
    if (check != recorded) throw OutOfStep{"the screen differs from the one recorded"};
    lastCheck_ = check;
    if (viewer_ != nullptr) viewer_->Show(*adapter_, elapsed_);
}

void ReplayHost::IdleUntil(std::uint32_t timeOfDay) {
    (void)timeOfDay;
    // No event marks the end of this wait; the next recorded clock reading shows the time that
    // passed.
    CheckScreen();
}

std::optional<HostKey> ReplayHost::PollKey() {
    const Event& e = Expect(EventKind::kNoKey, "looked for a key");
    if (e.kind == EventKind::kNoKey) return std::nullopt;
    return HostKey{static_cast<std::uint8_t>(e.value & 0xFF), static_cast<std::uint8_t>(e.value >> 8 & 0xFF)};
}

void ReplayHost::WaitForKey() {
    CheckScreen();
    const Event& e = Expect(EventKind::kKeyWait, "waited for a key");
    elapsed_ += e.value;
    if (viewer_ != nullptr) viewer_->Reach(elapsed_);
}

void ReplayHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    standardOutput.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> ReplayHost::Environment(std::string_view name) {
    const Event& e = Expect(EventKind::kEnvironment, "read the environment");
    if (e.name != name) {
        throw OutOfStep{"the game read the environment variable " + std::string(name) + " where the recording has " +
                        e.name};
    }
    return e.text;
}

std::vector<std::string> ReplayHost::Arguments() { return Expect(EventKind::kArguments, "read its arguments").list; }

std::uint16_t ReplayHost::CountryCodePage() {
    return static_cast<std::uint16_t>(Expect(EventKind::kCodePage, "read the code page").value);
}

std::uint8_t ReplayHost::StartVideoMode() {
    return static_cast<std::uint8_t>(Expect(EventKind::kVideoMode, "read the video mode").value);
}

void ReplayHost::Finish() {
    if (const Event* e = recording_.Next()) throw OutOfStep{"the game ended where the recording has " + Describe(*e)};
}

}  // namespace semator
