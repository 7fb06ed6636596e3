/*
 * Runs the program on virtual time, counted in hundredths since the start, with input from a queue
 * sorted by the moment it falls due. Time moves on when the program reads the clock twice without
 * progress, waits for a key, or idles with sleepsWhenIdle set. Advance moves it in each case, so
 * the limit and whenTimePasses apply to them all.
 */
#include "host/scripted_host.h"

#include "base/keys.h"
#include "pc/video_adapter.h"

namespace semator {

ScriptedHost::ScriptedHost(std::uint32_t startTimeOfDay) : start_(startTimeOfDay % kHundredthsPerDay) {}

HostKey ScriptedHost::Char(std::uint8_t character) { return KeyOfCharacter(character); }

std::uint32_t ScriptedHost::TimeOfDay() const {
    return static_cast<std::uint32_t>((start_ + elapsed_) % kHundredthsPerDay);
}

void ScriptedHost::Advance(std::uint64_t hundredths) {
    elapsed_ += hundredths;
    if (elapsed_ > timeLimit) throw ScriptEnded{};
    if (whenTimePasses) whenTimePasses(*this);
}

std::uint32_t ScriptedHost::ReadClock() {
    // A reading equal to the last one means the program waits: time moves on by a hundredth.
    if (lastReading_ && *lastReading_ == elapsed_) Advance(1);
    lastReading_ = elapsed_;
    return TimeOfDay();
}

void ScriptedHost::IdleUntil(std::uint32_t timeOfDay) {
    lastIdleTarget = timeOfDay;
    ++idles;
    if (!sleepsWhenIdle || KeyDue()) return;
    // A time already passed lies almost a day ahead: no reason to sleep, as for the terminal host.
    const std::uint32_t ahead = (timeOfDay % kHundredthsPerDay + kHundredthsPerDay - TimeOfDay()) % kHundredthsPerDay;
    if (ahead > kLongestIdle) return;
    std::uint64_t until = elapsed_ + ahead;
    if (!keys_.empty() && keys_.front().at < until) until = keys_.front().at;
    if (until > elapsed_) Advance(until - elapsed_);
}

bool ScriptedHost::KeyDue() const { return !keys_.empty() && keys_.front().at <= elapsed_; }

std::optional<HostKey> ScriptedHost::PollKey() {
    if (!KeyDue() && whenIdle) whenIdle(*this);
    while (KeyDue() && keys_.front().press) {
        // A press put off stays at the front and holds back what came after it. Otherwise its keys
        // go in from last to first, so they come out in order, due now; with no keys, the loop
        // looks at the next input.
        const PointerAnswer answer = pointer ? pointer(*keys_.front().press) : PointerAnswer{};
        if (answer.later) return std::nullopt;
        keys_.pop_front();
        for (auto key = answer.keys.rbegin(); key != answer.keys.rend(); ++key) keys_.push_front({elapsed_, *key, {}});
        shownOverBottomRow = answer.shown;
    }
    if (!KeyDue()) return std::nullopt;
    HostKey key = keys_.front().key;
    keys_.pop_front();
    shownOverBottomRow.reset();
    return key;
}

void ScriptedHost::WaitForKey() {
    ++waitsForKey;
    if (!KeyDue() && whenIdle) whenIdle(*this);
    if (keys_.empty()) throw ScriptEnded{};
    // The key stays in the queue for PollKey to take.
    if (keys_.front().at > elapsed_) Advance(keys_.front().at - elapsed_);
}

void ScriptedHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    standardOutput.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> ScriptedHost::Environment(std::string_view name) {
    auto it = environment.find(name);
    if (it == environment.end()) return std::nullopt;
    return it->second;
}

void ScriptedHost::TypeAt(std::uint64_t elapsed, HostKey key) {
    // Keeps the queue sorted: a key for 50 scripted after one for 100 falls due at 100.
    if (!keys_.empty() && keys_.back().at > elapsed) elapsed = keys_.back().at;
    keys_.push_back({elapsed, key, {}});
}

void ScriptedHost::PressAt(std::uint64_t elapsed, PointerPress press) {
    if (!keys_.empty() && keys_.back().at > elapsed) elapsed = keys_.back().at;
    keys_.push_back({elapsed, {}, press});
}

void ScriptedHost::TypeAt(std::uint64_t elapsed, std::string_view characters) {
    for (char c : characters) TypeAt(elapsed, Char(static_cast<std::uint8_t>(c)));
}

std::uint8_t ScriptedHost::CharAt(int column, int row) const { return adapter_->ShownChar(column, row); }
std::uint8_t ScriptedHost::AttrAt(int column, int row) const { return adapter_->ShownAttr(column, row); }

std::string ScriptedHost::Row(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(CharAt(c, row));
    return s;
}

}  // namespace semator
