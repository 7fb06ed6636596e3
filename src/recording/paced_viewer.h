#pragma once
// A replay seen on a host's screen at the pace of the recording: the host's clock paces it, and
// its keys change the pace ("+" faster, "-" slower) or leave ("Q", Esc or the break key).

#include <cstdint>

#include "recording/replay_host.h"

namespace semator {

// Thrown when the one watching leaves the replay.
struct ReplayLeft {};

class PacedViewer : public ReplayViewer {
public:
    explicit PacedViewer(Host& screen) : screen_(screen) {}

    void Attach(const pc::VideoAdapter& adapter) override { screen_.Attach(adapter); }
    void Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) override;
    void Reach(std::uint64_t elapsed) override;

    // The pace in eighths: 8 is the recording's own, 16 twice as fast.
    unsigned PaceEighths() const;

private:
    void ServeKeys();
    // Serves the keys at every so many calls in which no time passes.
    void LookNowAndThen();

    Host& screen_;
    std::uint64_t reached_ = 0;
    bool shown_ = false;  // the first screen has been shown: from then on time takes its time
    int pace_ = 3;        // index into the paces: the recording's own
    unsigned callsSinceLook_ = 0;
};

}  // namespace semator
