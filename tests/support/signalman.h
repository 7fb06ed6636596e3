#pragma once
// The game's signalman at the keys of a scripted host for whole-shift scenarios. Whenever the
// game looks for a key and none of his keys waits any more, in the host's script or in the PC's
// keyboard buffer, he types his next code into the script, where a recording sees it. For the
// tests he also notes the clock at which he saw each train gone, and answers the end of the shift.

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>

#include "base/text.h"
#include "console/language.h"
#include "host/scripted_host.h"
#include "pc/machine.h"
#include "signalman/signalman.h"
#include "state/game_state.h"

namespace semator::testing {

class Signalman {
public:
    // Starts working on the host; replaces what the host does when idle.
    void WorkOn(ScriptedHost& host) {
        host.whenIdle = [this](ScriptedHost& h) { Act(h); };
    }

    // The clock at which he saw each train gone, 0 while it has not left.
    std::uint16_t departedAt[kTrainCount + 1] = {};
    // Keys to type once the shift has ended (answering the end-of-shift prompt and the summary).
    std::string atShiftEnd = "Qx";

private:
    void Act(ScriptedHost& host) {
        if (game.clock > game.shiftEnd) {
            // Keys typed before the prompt shows are dropped: answer it once it is there, by its
            // first words (the Polish letters after them are shown in the chosen code page).
            if (!ended_ && host.Row(25).rfind(GameText(TextId::ShiftOver).First(12).Bytes(), 0) == 0) {
                host.Type(atShiftEnd);
                ended_ = true;
            }
            return;
        }
        // A train leaves only by a change to its record: look for the trains gone only then.
        if (std::memcmp(trainsSeen_, &game.trains, sizeof trainsSeen_) != 0) {
            std::memcpy(trainsSeen_, &game.trains, sizeof trainsSeen_);
            for (int i = 1; i <= kTrainCount; ++i) {
                if (game.trains[i].departed && departedAt[i] == 0) departedAt[i] = game.clock;
            }
        }
        // His code before is not yet served: the station it leaves is still to come.
        if (host.KeysLeft() > 0 || pc::machine().dos.KeysBuffered()) return;
        if (const TextView code = signalman_.NextCode(); !code.empty()) {
            host.Type(" ");
            host.Type(code.Bytes());
            host.Type("\r");
        }
    }

    static_assert(std::is_trivially_copyable_v<decltype(game.trains)>);
    unsigned char trainsSeen_[sizeof game.trains] = {};
    semator::Signalman signalman_;
    bool ended_ = false;
};

// Now and then, about once in oneIn looks and before the signalman looks, a stray key: a page,
// the speed, the quit question declined, an operation code given up, a key without a command.
inline void AddStrayKeys(ScriptedHost& host, unsigned seed, unsigned oneIn) {
    host.whenIdle = [typed = host.whenIdle, oneIn, rng = std::mt19937(seed)](ScriptedHost& h) mutable {
        if (h.KeysLeft() == 0 && rng() % oneIn == 0) {
            const char* const strays[] = {"dx", "?x", "+", "-", "qn", " L4\x1b", "H"};
            h.TypeAfter(rng() % 300, strays[rng() % std::size(strays)]);
            return;
        }
        if (typed) typed(h);
    };
}

}  // namespace semator::testing
