#include "recording/paced_viewer.h"

#include <algorithm>
#include <array>
#include <optional>

namespace semator {

namespace {
// From an eighth of the recording's pace to 64 times it.
constexpr std::array<unsigned, 10> kPaceEighths = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
// The longest sleep asked of the host at once, in hundredths: hosts sleep at most some minutes.
constexpr std::uint64_t kLongestSleep = 30000;
// Calls between two looks at the keys while the recording's time stands still: a game that polls
// reads the clock thousands of times within a hundredth, and the one watching may leave meanwhile.
constexpr unsigned kCallsBetweenLooks = 4096;
}  // namespace

unsigned PacedViewer::PaceEighths() const { return kPaceEighths[static_cast<std::size_t>(pace_)]; }

void PacedViewer::Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) {
    (void)adapter;
    (void)elapsed;
    shown_ = true;
    LookNowAndThen();
    if (!stopAt_ || stopped_ || !stopAt_()) return;
    StopForAKey();
}

void PacedViewer::StopForAKey(const std::vector<CaptionRow>& caption) {
    stopped_ = true;
    // The lines go over a copy of the screen: the replay's own stays as the recording has it.
    std::optional<pc::VideoAdapter> captioned;
    if (!caption.empty() && adapter_ != nullptr) {
        captioned = *adapter_;
        for (const CaptionRow& line : caption) {
            for (int column = 1; column <= pc::kScreenColumns; ++column) {
                const auto i = static_cast<std::size_t>(column - 1);
                const std::uint32_t at = captioned->ShownCellAddress(column, line.row);
                captioned->Store(at, i < line.text.size() ? line.text[i] : ' ');
                captioned->Store(at + 1, line.attribute);
            }
        }
        screen_.Attach(*captioned);
    }
    screen_.WaitForKey();
    const std::optional<HostKey> key = screen_.PollKey();
    if (captioned) screen_.Attach(*adapter_);
    if (key) Serve(*key);
}

void PacedViewer::LookNowAndThen() {
    if (++callsSinceLook_ < kCallsBetweenLooks) return;
    callsSinceLook_ = 0;
    ServeKeys();
}

void PacedViewer::ServeKeys() {
    while (const std::optional<HostKey> key = screen_.PollKey()) Serve(*key);
}

void PacedViewer::Serve(HostKey key) {
    switch (key.character) {
        case '+':
        case '=':
            if (pace_ + 1 < static_cast<int>(kPaceEighths.size())) ++pace_;
            break;
        case '-':
        case '_':
            if (pace_ > 0) --pace_;
            break;
        case 'q':
        case 'Q':
        case 27:
        case 3: throw ReplayLeft{};
        case 't':
        case 'T':
            if (request_ != nullptr) request_->asked = true;
            break;
        default: break;
    }
}

void PacedViewer::Reach(std::uint64_t elapsed) {
    if (!shown_ || elapsed <= reached_ || Hurrying()) {
        reached_ = elapsed > reached_ ? elapsed : reached_;
        LookNowAndThen();
        return;
    }
    callsSinceLook_ = 0;
    // Recording time still to pass, in eighths of a hundredth; at pace p eighths, a hundredth of
    // real time passes p of them.
    std::uint64_t left = (elapsed - reached_) * 8;
    reached_ = elapsed;
    while (left > 0) {
        const std::uint32_t from = screen_.ReadClock();
        const unsigned pace = PaceEighths();
        const std::uint64_t real = std::min<std::uint64_t>((left + pace - 1) / pace, kLongestSleep);
        // The host shows the screen and sleeps until then, or until a key comes.
        screen_.IdleUntil(static_cast<std::uint32_t>((from + real) % kHundredthsPerDay));
        ServeKeys();
        if (Hurrying()) return;
        const std::uint32_t to = screen_.ReadClock();
        const std::uint64_t passed = (to + kHundredthsPerDay - from % kHundredthsPerDay) % kHundredthsPerDay;
        left -= passed * pace < left ? passed * pace : left;
    }
}

}  // namespace semator
