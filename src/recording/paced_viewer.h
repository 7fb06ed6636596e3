#pragma once
// A replay seen on a host's screen at the pace of the recording: the host's clock paces it, and
// its keys change the pace ("+" faster, "-" slower), take the game over ("T") or leave ("Q", Esc
// or the break key). It may first run without waiting to a moment and stop there for a key.

#include <cstdint>
#include <functional>
#include <vector>

#include "recording/replay_host.h"
#include "recording/take_over_host.h"

namespace semator {

// Thrown when the one watching leaves the replay.
struct ReplayLeft {};

// A line shown over the replay's screen where it stops: the bytes as the adapter holds them.
struct CaptionRow {
    int row = 25;
    std::uint8_t attribute = 0x0B;
    std::vector<std::uint8_t> text;
};

class PacedViewer : public ReplayViewer {
public:
    explicit PacedViewer(Host& screen) : screen_(screen) {}
    // T asks the take-over (without a request it is an ordinary key). Until stopAt holds the
    // replay runs without waiting; at the first screen where it does, the replay stops until a
    // key: T takes over, Q, Esc or the break key leave, any other goes on watching.
    PacedViewer(Host& screen, TakeOverRequest* request, std::function<bool()> stopAt)
        : screen_(screen), request_(request), stopAt_(std::move(stopAt)) {}

    void Attach(const pc::VideoAdapter& adapter) override {
        adapter_ = &adapter;
        screen_.Attach(adapter);
    }
    void Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) override;
    void Reach(std::uint64_t elapsed) override;

    // The pace in eighths: 8 is the recording's own, 16 twice as fast.
    unsigned PaceEighths() const;
    // Stops the replay here until a key, with the lines over its screen meanwhile: T takes over,
    // Q, Esc or the break key leave, any other goes on watching at the recording's pace.
    void StopForAKey(const std::vector<CaptionRow>& caption = {});

private:
    void ServeKeys();
    // Serves the keys at every so many calls in which no time passes.
    void LookNowAndThen();
    void Serve(HostKey key);
    bool Hurrying() const { return (stopAt_ && !stopped_) || (request_ != nullptr && request_->asked); }

    Host& screen_;
    const pc::VideoAdapter* adapter_ = nullptr;
    TakeOverRequest* request_ = nullptr;
    std::function<bool()> stopAt_;
    bool stopped_ = false;  // the replay has stopped at its moment
    std::uint64_t reached_ = 0;
    bool shown_ = false;  // the first screen has been shown: from then on time takes its time
    int pace_ = 3;        // index into the paces: the recording's own
    unsigned callsSinceLook_ = 0;
};

}  // namespace semator
