#pragma once
// A fresh game with its timetable on a scripted host that watches the bottom line whenever the
// program reads the clock, so a refusal shown during its pause can be checked afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/scripted_host.h"
#include "shell/reset.h"
#include "simulation/timetable.h"
#include "state/game_state.h"

namespace semator::testing {

class BottomLineWatcher : public ScriptedHost {
public:
    struct Reading {
        std::uint64_t elapsed;
        std::string chars;  // the 80 characters of row 25
        std::string attrs;  // their 80 attributes
    };

    std::uint32_t ReadClock() override {
        if (adapter_ != nullptr) {
            Reading r{Elapsed(), Row(25), {}};
            for (int c = 1; c <= 80; ++c) r.attrs += static_cast<char>(AttrAt(c, 25));
            readings.push_back(std::move(r));
        }
        return ScriptedHost::ReadClock();
    }

    // The first 39 characters of the bottom line the first time it was seen in the refusal
    // colour; empty when it never was.
    std::string RefusalSeen() const {
        for (const Reading& r : readings) {
            if (static_cast<std::uint8_t>(r.attrs[0]) == 0x4E) return r.chars.substr(0, 39);
        }
        return {};
    }

    std::vector<Reading> readings;
};

class Interlocking : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEverything(host);
        BuildTimetable();
        host.readings.clear();
    }

    BottomLineWatcher host;
};

}  // namespace semator::testing
