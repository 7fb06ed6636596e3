#pragma once
// A scripted signalman for whole-shift scenarios: whenever the game looks for a key, he looks at
// the station and types the operation codes that bring the next train in or send it out.

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "host/scripted_host.h"
#include "state/game_state.h"

namespace semator::testing {

class Signalman {
public:
    // Starts working on the host; keys he types go after what the host already holds.
    void WorkOn(ScriptedHost& host);

    // Every movement he ordered, with the clock at that moment.
    struct OrderGiven {
        Tick clock;
        std::string code;
    };
    std::vector<OrderGiven> orders;
    // The clock at which he saw each train gone, 0 while it has not left.
    std::uint16_t departedAt[kTrainCount + 1] = {};
    // Keys to type once the shift has ended (answering the end-of-shift prompt and the summary).
    std::string atShiftEnd = "Qx";

private:
    void Act(ScriptedHost& host);
    bool PlanDeparture(std::string& keys);
    bool PlanArrival(std::string& keys);
    void SetRoute(int movement, std::string& keys);
    void Command(int movement, std::string& keys);

    // What his plans depend on: the clock and who stands where.
    struct View {
        Tick clock = 0;
        std::array<Byte, 6> occupants{};
        friend bool operator==(const View&, const View&) = default;
    };
    static View Look();

    static_assert(std::is_trivially_copyable_v<decltype(game.trains)>);
    std::array<unsigned char, sizeof game.trains> trainsSeen_{};  // the train records at his last look

    OneBased<bool, 1, 22> planned_{};
    std::optional<View> idleAt_;  // the last view in which he found nothing to do
    Tick lastClock_ = 0;
    int ordersThisTick_ = 0;
    bool ended_ = false;
};

// Now and then, about once in oneIn looks and before the signalman looks, a stray key: a page,
// the speed, the quit question declined, an operation code given up, a key without a command.
void AddStrayKeys(ScriptedHost& host, unsigned seed, unsigned oneIn);

}  // namespace semator::testing
