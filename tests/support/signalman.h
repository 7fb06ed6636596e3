#pragma once
// A scripted signalman for whole-shift scenarios: whenever the game looks for a key, he looks at
// the station and types the operation codes that bring the next train in or send it out.

#include <cstdint>
#include <string>
#include <vector>

#include "host/scripted_host.h"
#include "simulation/game_state.h"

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

    OneBased<bool, 1, 22> planned_{};
    Tick lastClock_ = 0;
    int ordersThisTick_ = 0;
    bool ended_ = false;
};

}  // namespace semator::testing
