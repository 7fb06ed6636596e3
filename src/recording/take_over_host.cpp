/*
 * Serves the program from the recording until a request is seen, then from the live host for good.
 * The switch is made in PollKey and WaitForKey, before either takes anything from the recording.
 * From then on offset_ lets the program's clock run on from its last recorded reading: ReadClock
 * subtracts it, and LiveTime adds it to times passed to the live host.
 */
#include "recording/take_over_host.h"

namespace semator {

void TakeOverHost::Attach(const pc::VideoAdapter& adapter) {
    Host::Attach(adapter);
    replay_.Attach(adapter);
}

void TakeOverHost::TakeOverIfAsked() {
    if (taken_ || !request_.asked) return;
    taken_ = true;
    // adapter_ must be attached by now; the live host first gets it here.
    live_.Attach(*adapter_);
    const std::uint32_t now = live_.ReadClock() % kHundredthsPerDay;
    // With a last reading of 3000000 and a live clock at 1000000 the offset is 6640000; live
    // 1000100 then reads as 3000100.
    offset_ = (now + kHundredthsPerDay - lastReading_ % kHundredthsPerDay) % kHundredthsPerDay;
}

std::uint32_t TakeOverHost::LiveTime(std::uint32_t programTime) const {
    // The sum is taken in 64 bits so that it cannot wrap before the remainder.
    return static_cast<std::uint32_t>((std::uint64_t{programTime} + offset_) % kHundredthsPerDay);
}

std::uint32_t TakeOverHost::ReadClock() {
    if (!taken_) {
        lastReading_ = replay_.ReadClock();
        return lastReading_;
    }
    const std::uint32_t live = live_.ReadClock() % kHundredthsPerDay;
    return (live + kHundredthsPerDay - offset_) % kHundredthsPerDay;
}

void TakeOverHost::IdleUntil(std::uint32_t timeOfDay) {
    if (taken_) {
        live_.IdleUntil(LiveTime(timeOfDay));
    } else {
        replay_.IdleUntil(timeOfDay);
    }
}

void TakeOverHost::KeysWaitInProgram() {
    if (taken_) live_.KeysWaitInProgram();
}

void TakeOverHost::ServesNoKeysUntil(std::uint32_t timeOfDay) {
    if (taken_) live_.ServesNoKeysUntil(LiveTime(timeOfDay));
}

std::optional<HostKey> TakeOverHost::PollKey() {
    // beforeLook runs first, so a request made during it takes effect at this very look.
    if (!taken_ && beforeLook) beforeLook();
    TakeOverIfAsked();
    return taken_ ? live_.PollKey() : replay_.PollKey();
}

void TakeOverHost::WaitForKey() {
    if (!taken_ && beforeLook) beforeLook();
    TakeOverIfAsked();
    if (taken_) {
        live_.WaitForKey();
    } else {
        replay_.WaitForKey();
    }
}

void TakeOverHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    if (taken_) {
        live_.WriteStandardOutput(bytes);
    } else {
        replay_.WriteStandardOutput(bytes);
    }
}

std::optional<std::string> TakeOverHost::Environment(std::string_view name) {
    return taken_ ? live_.Environment(name) : replay_.Environment(name);
}

// What the program reads once, as it starts, comes from the recording.
std::vector<std::string> TakeOverHost::Arguments() { return replay_.Arguments(); }
std::uint16_t TakeOverHost::CountryCodePage() { return replay_.CountryCodePage(); }
std::uint8_t TakeOverHost::StartVideoMode() { return replay_.StartVideoMode(); }

}  // namespace semator
