#pragma once
// The verdict on a submitted recording, reached by replaying it with the game's own code and never
// by trusting what came with it: the shift's total, each train's lateness and the par, or the
// reason it is refused. The replay's work is capped (events, virtual time and CPU), so that no
// file can hold a verifier for long.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/day_window.h"
#include "state/game_state.h"

namespace semator::board {

enum class Refusal {
    kDamaged,         // no sound recording
    kOtherVersion,    // a recording of another version of the game
    kOutOfStep,       // the replay and the recording parted
    kNotTheDaysSeed,  // its seed is no shift of a day
    kUnfinished,      // not played to the end of the shift
    kOverTheCap,      // its replay took more work than any shift may
    kTooLarge,        // the file is larger than any shift's
    kOutsideWindow,   // submitted outside the window of its day
    kNameHeld,        // the name is held by another secret
    kTotalDiffers,    // the total sent with it is not the replay's
};
// The word stored and shown for it: "damaged", "out-of-step", ...
std::string_view RefusalWord(Refusal refusal);
std::optional<Refusal> RefusalOfWord(std::string_view word);

// Limits on the work of one replay, tighter than what any recording may hold. A whole shift played
// at the keys replays in some tens of thousands of events, a few milliseconds and under two hours
// of the recording's time.
struct WorkCap {
    std::uint64_t events = 2'000'000;
    std::uint64_t cpuMilliseconds = 500;
    std::uint64_t hundredths = 36ull * 3600 * 100;
};
// Larger than any recording of a shift may be.
inline constexpr std::size_t kLargestSubmission = 512u << 10;

struct TrainLateness {
    Word arrival = 0;    // ticks (half minutes)
    Word departure = 0;  // ticks
};

struct Verdict {
    std::optional<Refusal> refusal;  // none: accepted
    std::string why;                 // for a refusal, one line of what was found
    std::string seedCode;
    std::optional<Day> day;
    long total = 0;
    std::array<TrainLateness, kTrainCount> trains{};
    long par = 0;
    std::string parReport;  // the par, each late train against it and the plan, as /VERIFY= gives them
};

struct Submission {
    std::vector<std::uint8_t> recording;
    Instant receivedAt;
    std::optional<long> claimedTotal;  // what the player's game said, if it said anything
};

// Replays the submission with the game's own code. Runs one at a time in a process: the game's
// state is the process's.
Verdict Verify(const Submission& submission, const WorkCap& cap);

}  // namespace semator::board
