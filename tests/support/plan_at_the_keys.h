#pragma once
// A plan of operation codes typed into the game at the moments it names, as fast as the game
// reads them; it notes a code whose moment passed before it could be typed.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "par/par.h"
#include "pc/dos.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"

namespace semator::testing {

class PlanAtTheKeys : public pc::KeyboardResident {
public:
    explicit PlanAtTheKeys(std::vector<PlannedCode> plan) : plan_(std::move(plan)) {}

    bool LetThrough(HostKey) override { return true; }
    std::optional<HostKey> KeyOfItsOwn() override {
        if (typed_ < keys_.size()) return Key(keys_[typed_++]);
        if (game.clock > game.shiftEnd) {
            if (quitTyped_) return std::nullopt;
            quitTyped_ = true;
            return Key('Q');
        }
        if (watch && !(Moment{game.clock, trainWaitedFor} == seen_)) {
            seen_ = Moment{game.clock, trainWaitedFor};
            watch(seen_);
        }
        const Moment now{game.clock, trainWaitedFor};
        // A code whose moment has gone by can no longer be typed where the plan meant it.
        while (next_ < plan_.size() && plan_[next_].at.Order() < now.Order()) missed.push_back(plan_[next_++]);
        if (next_ >= plan_.size() || !(plan_[next_].at == now)) return std::nullopt;
        keys_ = plan_[next_++].code + "\r";
        typed_ = 0;
        return Key(' ');
    }
    std::optional<std::uint32_t> NextKeyAt() override { return std::nullopt; }

    std::vector<PlannedCode> missed;
    // Sees the game as each moment begins, when the game first looks for a key in it.
    std::function<void(Moment)> watch;

private:
    static HostKey Key(char c) { return KeyOfCharacter(static_cast<std::uint8_t>(c)); }

    std::vector<PlannedCode> plan_;
    std::size_t next_ = 0;
    std::string keys_;
    std::size_t typed_ = 0;
    bool quitTyped_ = false;
    Moment seen_{0, 0};
};

}  // namespace semator::testing
