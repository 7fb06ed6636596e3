/*
 * Turns finished shifts into lines of text, reads such lines back and lays them out as a table.
 * ScoreLineText and ParseScoreLine mirror each other field by field, so a change to the order or
 * format in one needs the same change in the other. The parser splits a line into views, checks
 * the fields and gives nothing when one of them fails; ParseScoreFile skips such lines and keeps
 * the rest. ScoreTableText sorts its own copy first, because it opens a new block wherever seed or
 * level differs from the line before.
 */
#include "app/score_table.h"

#include <algorithm>
#include <cstdio>

#include "shell/shift_tally.h"
#include "simulation/late_running.h"
#include "simulation/shift_seed.h"

namespace semator {

namespace {

constexpr std::string_view kFormat = "v2";
constexpr std::string_view kFormatWithLevel = "v3";
constexpr std::string_view kFormatWithoutPar = "v1";
constexpr std::string_view kNone = "-";
// The fields of a "v2" line, the format counted: "v1" has one fewer, "v3" one more.
constexpr std::size_t kFields = 8;
// Nine digits reach 999999999, which fits a 32-bit long, so std::stol cannot throw in Number.
constexpr std::size_t kLongestNumber = 9;

// The views point into the caller's text, which must outlive them. There is one field more than
// there are tabs, so even an empty text gives one empty field and f[0] exists in ParseScoreLine.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = text.find('\t');
        fields.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        text.remove_prefix(tab + 1);
    }
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Digits alone: a sign, a blank or an empty field gives none, so no number read here is negative.
std::optional<long> Number(std::string_view text) {
    if (text.empty() || text.size() > kLongestNumber || !std::all_of(text.begin(), text.end(), Digit))
        return std::nullopt;
    return std::stol(std::string(text));
}

// "2025-03-07 09:45"
bool IsMinute(std::string_view text) {
    // A 'd' stands for a digit; the other characters must match as they are.
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] == 'd' ? !Digit(text[i]) : text[i] != kShape[i]) return false;
    }
    return true;
}

bool IsSpeeds(std::string_view text) {
    if (text == kNone) return true;
    if (text.empty() || text.size() > 20) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return Digit(c) || c == ','; });
}

// A recording's name as the game gives it: printable ASCII, so that /SCORES sends no control of
// any kind (C1 ones in UTF-8 included) to the terminal.
bool IsFileName(std::string_view text) {
    return !text.empty() && text.size() <= 255 && text != "." && text != ".." &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 0x7F && c != '/'; });
}

// Hours appear only from 3600 seconds on: 125 gives "2:05", 3725 gives "1:02:05".
std::string Duration(long seconds) {
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    }
    return text;
}

}  // namespace

std::string ScoreLineText(const ScoreLine& line) {
    // A shift of level 1 is written as before, so that older programs still read it.
    std::string text(line.level == 1 ? kFormat : kFormatWithLevel);
    // These seven fields become f[1] to f[7] in ParseScoreLine. A "-" holds the place of a missing
    // value.
    for (const std::string& field :
         {line.ended, line.seedCode.empty() ? std::string(kNone) : line.seedCode, std::to_string(line.totalDelay),
          line.speeds.empty() ? std::string(kNone) : line.speeds, std::to_string(line.seconds),
          line.recording.empty() ? std::string(kNone) : line.recording,
          line.par ? std::to_string(*line.par) : std::string(kNone)}) {
        text += '\t';
        text += field;
    }
    if (line.level != 1) text += "\t" + std::to_string(line.level);
    return text;
}

std::optional<ScoreLine> ParseScoreLine(std::string_view text) {
    const std::vector<std::string_view> f = Fields(text);
    const bool withLevel = f[0] == kFormatWithLevel;
    const bool withPar = f[0] == kFormat || withLevel;
    // 9 fields for "v3", 8 for "v2", 7 for the rest. An unknown format is also measured against 7
    // and then refused by the comparison with "v1". The count is tested first, so the later
    // indexes stay within the vector.
    const std::size_t fields = withLevel ? kFields + 1 : withPar ? kFields : kFields - 1;
    if (f.size() != fields || (!withPar && f[0] != kFormatWithoutPar) || !IsMinute(f[1])) return std::nullopt;
    ScoreLine line;
    line.ended = f[1];
    if (f[2] != kNone) {
        const std::optional<std::string> code = SeedCodeOf(f[2]);
        // The code must already be in the form SeedCodeOf gives, since the table groups shifts by
        // comparing the codes as text.
        if (!code || *code != f[2]) return std::nullopt;
        line.seedCode = *code;
    }
    const std::optional<long> total = Number(f[3]);
    const std::optional<long> seconds = Number(f[5]);
    if (!total || !seconds || !IsSpeeds(f[4])) return std::nullopt;
    line.totalDelay = *total;
    line.seconds = *seconds;
    line.speeds = f[4];
    if (f[6] != kNone) {
        if (!IsFileName(f[6])) return std::nullopt;
        line.recording = f[6];
    }
    if (withPar && f[7] != kNone) {
        const std::optional<long> par = Number(f[7]);
        // A par above the total is refused, so the table's subtraction cannot go below zero: total
        // 12 and par 9 leave 3 avoidable.
        if (!par || *par > line.totalDelay) return std::nullopt;
        line.par = *par;
    }
    if (withLevel) {
        const std::optional<Byte> level = LevelOf(f[8]);
        if (!level) return std::nullopt;
        line.level = *level;
    }
    return line;
}

std::vector<ScoreLine> ParseScoreFile(std::string_view text) {
    std::vector<ScoreLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its line feed was cut short: it is damaged too.
        if (end == std::string_view::npos) break;
        // An empty line falls out here too: it gives a single field, fewer than any format has.
        if (std::optional<ScoreLine> line = ParseScoreLine(text.substr(0, end))) lines.push_back(*line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string ScoreTableText(std::vector<ScoreLine> lines) {
    // The end times compare rightly as text because they run from year to minute at fixed widths.
    // Lines equal in all five keys keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [](const ScoreLine& a, const ScoreLine& b) {
        // Shifts without a seed come last.
        if (a.seedCode.empty() != b.seedCode.empty()) return b.seedCode.empty();
        if (a.seedCode != b.seedCode) return a.seedCode < b.seedCode;
        if (a.level != b.level) return a.level < b.level;
        if (a.totalDelay != b.totalDelay) return a.totalDelay < b.totalDelay;
        return a.ended < b.ended;
    });
    std::string text;
    const ScoreLine* previous = nullptr;
    for (const ScoreLine& line : lines) {
        // Comparing with the previous line alone is enough because the sort put equal seeds and
        // levels together. The pointer stays good as long as the loop does not change the vector.
        if (previous == nullptr || previous->seedCode != line.seedCode || previous->level != line.level) {
            if (previous != nullptr) text += "\n";
            text += line.seedCode.empty() ? std::string("Without a seed") : "Seed " + line.seedCode;
            if (line.level != 1) text += ", level " + std::to_string(line.level);
            text += "\n   Delay   Par  Avoidable  Ended             Speeds      Took  Recording\n";
        }
        const std::string par = line.par ? std::to_string(*line.par) : "-";
        const std::string avoidable = line.par ? std::to_string(line.totalDelay - *line.par) : "-";
        // snprintf cuts a row at 511 characters, its line feed included; a recording's name that
        // passed the parser takes at most 255 of them.
        char row[512];
        std::snprintf(row, sizeof row, "%8ld  %4s  %9s  %s  %-8s %7s  %s\n", line.totalDelay, par.c_str(),
                      avoidable.c_str(), line.ended.c_str(), SpeedsAsPlayersReadThem(line.speeds).c_str(),
                      Duration(line.seconds).c_str(), line.recording.empty() ? "-" : line.recording.c_str());
        text += row;
        previous = &line;
    }
    return text;
}

}  // namespace semator
