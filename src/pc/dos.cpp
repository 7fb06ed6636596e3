#include "pc/dos.h"

#include <new>

#include "pc/machine.h"
#include "pc/program_exit.h"

namespace semator::pc {

void Dos::FetchKeys() {
    while (typeAhead_.size() < kTypeAheadKeys) {
        auto key = host().PollKey();
        if (!key) break;
        if (resident_ != nullptr && !resident_->LetThrough(*key)) continue;
        typeAhead_.push_back(*key);
    }
    if (resident_ != nullptr && typeAhead_.empty() && !pendingScan_) {
        if (auto own = resident_->KeyOfItsOwn()) typeAhead_.push_back(*own);
    }
}

std::optional<std::uint32_t> Dos::ResidentTimeBefore(std::uint32_t timeOfDay) {
    if (resident_ == nullptr) return std::nullopt;
    const std::optional<std::uint32_t> at = resident_->NextKeyAt();
    if (!at) return std::nullopt;
    // Both counted forward from the last reading, across midnight.
    const std::uint32_t toKey = (*at + kHundredthsPerDay - lastTime_) % kHundredthsPerDay;
    const std::uint32_t toTime = (timeOfDay + kHundredthsPerDay - lastTime_) % kHundredthsPerDay;
    if (toKey == 0 || toKey >= toTime) return std::nullopt;
    return *at;
}

std::size_t Dos::KeysWaiting() {
    FetchKeys();
    return typeAhead_.size() + (pendingScan_ ? 1 : 0);
}

std::uint8_t Dos::ReadCharNoEcho() {
    if (pendingScan_) {
        std::uint8_t scan = *pendingScan_;
        pendingScan_.reset();
        return scan;
    }
    FetchKeys();
    while (typeAhead_.empty()) {
        if (const auto at = resident_ != nullptr ? resident_->NextKeyAt() : std::nullopt) {
            // The resident will type: wait for its moment, or for the keyboard before it.
            host().IdleUntil(*at);
            GetTime();
        } else {
            host().WaitForKey();
        }
        FetchKeys();
    }
    HostKey key = typeAhead_.front();
    typeAhead_.pop_front();
    if (key.character == 0) pendingScan_ = key.scan;
    return key.character;
}

bool Dos::InputStatus() {
    if (pendingScan_) return true;
    FetchKeys();
    if (!typeAhead_.empty() && typeAhead_.front().character == kCtrlCKey) {
        typeAhead_.pop_front();
        if (breakVector_ != nullptr) breakVector_();
        // A handler that returns, or none at all: DOS ends the program.
        Exit(kExitDefaultBreak);
    }
    return !typeAhead_.empty();
}

void Dos::FlushInput() {
    // Every key typed so far goes, also those still waiting beyond the full buffer.
    typeAhead_.clear();
    pendingScan_.reset();
    while (host().PollKey()) {
    }
    if (resident_ != nullptr) resident_->Flushed();
}

bool Dos::KeysBuffered() const { return !typeAhead_.empty() || pendingScan_.has_value(); }

DosTime Dos::GetTime() {
    if (KeysBuffered()) host().KeysWaitInProgram();
    std::uint32_t t = host().ReadClock() % kHundredthsPerDay;
    lastTime_ = t;
    DosTime time;
    time.hours = static_cast<std::uint8_t>(t / 360000);
    time.minutes = static_cast<std::uint8_t>(t / 6000 % 60);
    time.seconds = static_cast<std::uint8_t>(t / 100 % 60);
    time.hundredths = static_cast<std::uint8_t>(t % 100);
    return time;
}

void Dos::Idle(std::uint32_t untilTimeOfDay) {
    // A key in the buffer is the next thing to do: no idling while one waits.
    if (KeysBuffered()) return;
    untilTimeOfDay %= kHundredthsPerDay;
    if (resident_ != nullptr) untilTimeOfDay = ResidentTimeBefore(untilTimeOfDay).value_or(untilTimeOfDay);
    host().IdleUntil(untilTimeOfDay);
}

void Dos::ServeNoKeysUntil(std::uint32_t untilTimeOfDay) {
    host().ServesNoKeysUntil(untilTimeOfDay % kHundredthsPerDay);
}

bool Dos::GetExtendedCountryInfo(std::span<std::uint8_t> buffer) {
    if (buffer.size() < 7) return false;
    const std::uint16_t codePage = host().CountryCodePage();
    const std::uint16_t length = static_cast<std::uint16_t>(buffer.size() - 3);
    for (auto& b : buffer) b = 0;
    buffer[0] = 1;
    buffer[1] = static_cast<std::uint8_t>(length & 0xFF);
    buffer[2] = static_cast<std::uint8_t>(length >> 8);
    buffer[3] = 48;  // country: Poland
    buffer[4] = 0;
    buffer[5] = static_cast<std::uint8_t>(codePage & 0xFF);
    buffer[6] = static_cast<std::uint8_t>(codePage >> 8);
    return true;
}

void Dos::WriteStandardOutput(std::span<const std::uint8_t> bytes) { host().WriteStandardOutput(bytes); }

std::optional<std::string> Dos::Environment(std::string_view name) { return host().Environment(name); }

const std::vector<std::string>& Dos::Arguments() {
    // The command tail is split into words at every character up to 0x20, whatever the shell
    // passed as one argument.
    if (!arguments_) {
        arguments_.emplace();
        for (const std::string& given : host().Arguments()) {
            std::string word;
            for (char c : given) {
                if (static_cast<unsigned char>(c) <= 0x20) {
                    if (!word.empty()) arguments_->push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            if (!word.empty()) arguments_->push_back(word);
        }
    }
    return *arguments_;
}

std::unique_ptr<std::uint8_t[]> Dos::Allocate(std::size_t bytes) {
    // A limit lowered below what is in use leaves no room at all.
    if (heapUsed_ > heapLimit || bytes > heapLimit - heapUsed_) Exit(kExitOutOfMemory);
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes]());
    if (!block) Exit(kExitOutOfMemory);
    heapUsed_ += bytes;
    return block;
}

void Dos::Exit(int code) { ExitProgram(code); }

}  // namespace semator::pc
