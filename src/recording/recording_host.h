#pragma once
// A host that records: it passes every call on to the host it wraps and writes down, in order,
// everything that host gave the program, and a check of the screen each time the program waits.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/host.h"
#include "recording/recording.h"
#include "recording/screen_check.h"

namespace semator {

class RecordingHost : public Host {
public:
    RecordingHost(Host& inner, const RecordingHeader& header) : inner_(inner), writer_(header) {}

    void Attach(const pc::VideoAdapter& adapter) override;
    std::uint32_t ReadClock() override;
    void IdleUntil(std::uint32_t timeOfDay) override;
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;
    // Nothing the program reads: passed on, so that the host it wraps paces the game as without
    // a recording.
    void KeysWaitInProgram() override { inner_.KeysWaitInProgram(); }
    void ServesNoKeysUntil(std::uint32_t timeOfDay) override { inner_.ServesNoKeysUntil(timeOfDay); }
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override { inner_.WriteStandardOutput(bytes); }
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override;
    std::uint16_t CountryCodePage() override;
    std::uint8_t StartVideoMode() override;

    // The recording as a whole file; none when the shift read more than a recording may hold.
    std::optional<std::vector<std::uint8_t>> Finish();
    // How many events it holds so far.
    std::uint64_t Events() const { return writer_.Events(); }

private:
    void Note(const Event& event);
    void CheckScreen();

    Host& inner_;
    RecordingWriter writer_;
    ScreenCheck screenCheck_;
    std::optional<std::uint32_t> lastCheck_;
    std::uint32_t lastReading_ = 0;
    bool overflowed_ = false;
};

}  // namespace semator
