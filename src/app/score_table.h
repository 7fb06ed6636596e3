#pragma once
// The score table: one line for each shift played to its end, and the table as /SCORES prints
// it, best first for each seed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace semator {

struct ScoreLine {
    std::string ended;        // local date and time of the end: "2025-03-07 09:45"
    std::string seedCode;     // empty: none
    long totalDelay = 0;      // minutes, as the summary gives it
    std::string speeds;       // the game's levels, 1 the fastest: "1,5,10" (the table shows them as players read them)
    long seconds = 0;         // real time the shift took
    std::string recording;    // the recording's file name; empty: none was kept
    std::optional<long> par;  // the least total any player could have reached; none in older lines
    int level = 1;            // of late running (/LEVEL=); older lines are of level 1
    friend bool operator==(const ScoreLine&, const ScoreLine&) = default;
};

// The line as the file holds it (no line feed): fields parted by tabs, the first the format ("v2";
// lines of "v1" have no par; a shift of a harder level is written "v3", its level the last field).
std::string ScoreLineText(const ScoreLine& line);
// A line of the file, or none when it is damaged.
std::optional<ScoreLine> ParseScoreLine(std::string_view text);
// The lines of a file's text that are sound; the damaged ones are skipped.
std::vector<ScoreLine> ParseScoreFile(std::string_view text);
// The table: a block for each seed and level (the codes in order, shifts without a seed last, the
// levels in order within a seed), each best first (least delay, then the earlier), with each shift's par and the delay
// above it.
std::string ScoreTableText(std::vector<ScoreLine> lines);

}  // namespace semator
