#pragma once
// The game's signalman at the keys of a scripted host for whole-shift scenarios, typing as fast as
// the game reads. For the tests he also notes the clock at which he saw each train gone, and types
// the keys of atShiftEnd once the summary shows.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "console/text.h"
#include "host/scripted_host.h"
#include "pc/machine.h"
#include "signalman/at_the_keys.h"
#include "simulation/game_state.h"

namespace semator::testing {

class Signalman {
public:
    // Starts working on the host when the game next looks for a key (on the machine of that
    // moment); replaces what the host does when idle.
    void WorkOn(ScriptedHost& host) {
        host.whenIdle = [this](ScriptedHost& h) { Look(h); };
    }

    // The clock at which he saw each train gone, 0 while it has not left.
    std::uint16_t departedAt[kTrainCount + 1] = {};
    // Keys to type once the summary shows (after his own Q at the end of the shift).
    std::string atShiftEnd = "x";
    SignalmanAtTheKeys atTheKeys;

private:
    void Look(ScriptedHost& host) {
        if (pc::machine().dos.Resident() != &atTheKeys) {
            // The summary sends him away; a fresh machine has not met him yet.
            if (host.Row(24).rfind(("Opóźnienie ogółem "_cp).Bytes(), 0) == 0) {
                if (!answered_) host.Type(atShiftEnd);
                answered_ = true;
                return;
            }
            pc::machine().dos.SetResident(&atTheKeys);
        }
        // A train leaves only by a change to its record: look for the trains gone only then.
        if (std::memcmp(trainsSeen_, &game.trains, sizeof trainsSeen_) != 0) {
            std::memcpy(trainsSeen_, &game.trains, sizeof trainsSeen_);
            for (int i = 1; i <= kTrainCount; ++i) {
                if (game.trains[i].departed && departedAt[i] == 0) departedAt[i] = game.clock;
            }
        }
    }

    static_assert(std::is_trivially_copyable_v<decltype(game.trains)>);
    unsigned char trainsSeen_[sizeof game.trains] = {};
    bool answered_ = false;
};

}  // namespace semator::testing
