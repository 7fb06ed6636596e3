#pragma once
// What the program says of itself as a Unix program: the English usage text of --help and -h,
// the version of --version. Each switch, variable, file and key is one entry of a table.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace semator {

struct UsageEntry {
    std::string_view name;     // as typed: "/MONO", "PL=NAME", "NO_COLOR", "space"
    std::string_view meaning;  // one line
};

struct UsageSection {
    std::string_view heading;
    std::span<const UsageEntry> entries;
};

// The program's version, as the build gives it: X.Y.Z.
std::string_view Version();
// The sections of the usage text: switches, environment, files, keys.
std::span<const UsageSection> UsageSections();
// The whole usage text, lines ended by line feeds.
std::string UsageText();

// Writes the text whole and flushes it: false when it could not be (a full disk or a closed pipe
// is no success).
bool Wrote(std::FILE* out, const std::string& text);
// Says on standard error that standard output could not be written (errno says why): exit code 1.
int CannotWriteOutput();

// Answers --help, -h and --version (the first of them among the arguments) on out and gives the
// exit code; none of them there: nothing.
std::optional<int> AnswerUnixOption(const std::vector<std::string>& arguments, std::FILE* out);

}  // namespace semator
