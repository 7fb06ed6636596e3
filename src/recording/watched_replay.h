#pragma once
// A replay whose looks for a key are watched: each call goes on to the replay host, and a hook is
// called before each look for a key or wait for one, where the game stands between two events of
// the recording (to note the game there, or to stop the replay).

#include <functional>

#include "recording/replay_host.h"

namespace semator {

class WatchedReplay : public Host {
public:
    WatchedReplay(ReplayHost& replay, std::function<void()> beforeLook)
        : replay_(replay), beforeLook_(std::move(beforeLook)) {}

    void Attach(const pc::VideoAdapter& adapter) override { replay_.Attach(adapter); }
    std::uint32_t ReadClock() override { return replay_.ReadClock(); }
    void IdleUntil(std::uint32_t timeOfDay) override { replay_.IdleUntil(timeOfDay); }
    std::optional<HostKey> PollKey() override {
        beforeLook_();
        return replay_.PollKey();
    }
    void WaitForKey() override {
        beforeLook_();
        replay_.WaitForKey();
    }
    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override { replay_.WriteStandardOutput(bytes); }
    std::optional<std::string> Environment(std::string_view name) override { return replay_.Environment(name); }
    std::vector<std::string> Arguments() override { return replay_.Arguments(); }
    std::uint16_t CountryCodePage() override { return replay_.CountryCodePage(); }
    std::uint8_t StartVideoMode() override { return replay_.StartVideoMode(); }

private:
    ReplayHost& replay_;
    std::function<void()> beforeLook_;
};

}  // namespace semator
