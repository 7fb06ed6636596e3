#pragma once
// A replay that the one watching may take over: the program is given the recording, as by the
// replay host, until a take-over is asked; at the next look for a key, or wait for one, the live
// host takes its place and the game goes on from there as any game. The live host's clock is
// read from the recording's last reading on, so that no time jumps.

#include <cstdint>
#include <functional>

#include "pc/host.h"
#include "recording/replay_host.h"

namespace semator {

// Asked by whoever watches (the key T), read by the host.
struct TakeOverRequest {
    bool asked = false;
};

class TakeOverHost : public Host {
public:
    TakeOverHost(ReplayHost& replay, Host& live, TakeOverRequest& request)
        : replay_(replay), live_(live), request_(request) {}

    void Attach(const pc::VideoAdapter& adapter) override;
    std::uint32_t ReadClock() override;
    void IdleUntil(std::uint32_t timeOfDay) override;
    void KeysWaitInProgram() override;
    void ServesNoKeysUntil(std::uint32_t timeOfDay) override;
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override;
    std::uint16_t CountryCodePage() override;
    std::uint8_t StartVideoMode() override;

    bool TakenOver() const { return taken_; }
    // Called each time the program looks for a key, or waits for one, until the take-over: the one
    // watching may stop the replay there.
    std::function<void()> beforeLook;

private:
    // Takes over now if it was asked.
    void TakeOverIfAsked();
    std::uint32_t LiveTime(std::uint32_t programTime) const;

    ReplayHost& replay_;
    Host& live_;
    TakeOverRequest& request_;
    bool taken_ = false;
    std::uint32_t lastReading_ = 0;  // the program's last reading of the clock
    std::uint32_t offset_ = 0;       // live time minus the program's, modulo a day
};

}  // namespace semator
