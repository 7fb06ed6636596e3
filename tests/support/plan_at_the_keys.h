#pragma once
// A plan of operation codes typed into the game at the moments it names, as fast as the game
// reads them; it notes a code whose moment passed before it could be typed. And the game played
// to its summary with such a resident at the keys.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/language.h"
#include "host/scripted_host.h"
#include "par/par.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/program.h"
#include "simulation/delay.h"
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

// The game with the seed on the host, the resident at the keys from start-up on and a key for the
// summary; the total delay it ends with.
inline long PlayAtTheKeys(ScriptedHost& host, pc::KeyboardResident& resident, const std::string& code,
                          const std::string& speedKeys) {
    host.Type(speedKeys);
    host.whenIdle = [&resident](ScriptedHost& h) {
        // The summary sends the resident away; a fresh machine has not met it yet.
        if (pc::machine().dos.Resident() != nullptr) return;
        if (h.Row(24).rfind(GameText(TextId::TotalDelay).Bytes(), 0) != 0) {
            pc::machine().dos.SetResident(&resident);
        } else if (h.KeysLeft() == 0) {
            h.Type("x");
        }
    };
    const int exitCode = RunProgram(host, code);
    if (exitCode != 0) ADD_FAILURE() << code << " ended with " << exitCode;
    return TotalDelayMinutes();
}

// The same on a host of its own.
inline long PlayAtTheKeys(pc::KeyboardResident& resident, const std::string& code, const std::string& speedKeys) {
    ScriptedHost host(8 * 360000);
    return PlayAtTheKeys(host, resident, code, speedKeys);
}

}  // namespace semator::testing
