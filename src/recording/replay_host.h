#pragma once
// A host that plays a recording back: the program is given, call by call, what it was given when
// the shift was played, and each check of the screen is compared with the screen it shows now.
// A replay that goes out of step is stopped where it does.

#include <cstdint>
#include <string>

#include "pc/host.h"
#include "recording/recording.h"
#include "recording/screen_check.h"

namespace semator {

// Thrown where the program and the recording part: what differed.
struct OutOfStep {
    std::string what;
    bool ranOut = false;  // the program went on after the recording's last event
};

// Where a replay is seen: the screen at each moment the program waited, and the time of the
// recording, in hundredths since its first reading of the clock.
class ReplayViewer {
public:
    virtual ~ReplayViewer() = default;
    virtual void Attach(const pc::VideoAdapter& adapter) { (void)adapter; }
    // The program waits, showing this screen, at that moment of the recording.
    virtual void Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) = 0;
    // The recording's time has come to elapsed.
    virtual void Reach(std::uint64_t elapsed) = 0;
};

class ReplayHost : public Host {
public:
    // viewer: none replays on virtual time, as fast as it goes.
    explicit ReplayHost(RecordingReader& recording, ReplayViewer* viewer = nullptr)
        : recording_(recording), viewer_(viewer) {}

    void Attach(const pc::VideoAdapter& adapter) override;
    std::uint32_t ReadClock() override;
    void IdleUntil(std::uint32_t timeOfDay) override;
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override;
    std::uint16_t CountryCodePage() override;
    std::uint8_t StartVideoMode() override;

    // The program has ended: the recording must end here too (OutOfStep otherwise).
    void Finish();
    // The recording's time so far, in hundredths.
    std::uint64_t Elapsed() const { return elapsed_; }
    std::string standardOutput;

private:
    const Event& Expect(EventKind kind, const char* what);
    void CheckScreen();

    RecordingReader& recording_;
    ReplayViewer* viewer_;
    ScreenCheck screenCheck_;
    std::uint32_t lastCheck_ = 0;
    std::uint32_t lastReading_ = 0;
    bool readClock_ = false;
    std::uint64_t elapsed_ = 0;
};

}  // namespace semator
