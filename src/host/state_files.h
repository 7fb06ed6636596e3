#pragma once
// The program's own files: the folders of the XDG base directories it writes in (created 0700),
// and the few things it does with files there. Every failure is a line saying what went wrong,
// never an exception, so that no file can disturb a game.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace semator {

// The program's folder under an XDG base directory: the variable's value if it is an absolute
// path (a relative one is ignored, as the XDG rules say), else the home folder and the default
// ("/.local/state"); then "/semator". None without an absolute home either.
std::optional<std::string> XdgFolder(const char* xdgValue, const char* home, const char* defaultUnderHome);
// $XDG_STATE_HOME/semator and $XDG_DATA_HOME/semator of this process.
std::optional<std::string> StateFolder();
std::optional<std::string> DataFolder();

// Makes the folder and any missing folders above it, each 0700; what went wrong, if anything.
std::optional<std::string> MakeFolders(const std::string& folder);
// Writes the file whole or not at all (a new file renamed over the old), with the given mode
// (less what the umask takes away).
std::optional<std::string> WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                          unsigned mode);
// Appends one line under an exclusive lock, so that two programs ending together both land.
std::optional<std::string> AppendLine(const std::string& path, const std::string& line);
struct FileFault {
    std::string what;
    bool missing = false;  // there is no such file
};
// The bytes of a file of at most the given size.
std::variant<std::vector<std::uint8_t>, FileFault> ReadWholeFile(const std::string& path, std::size_t largest);
// The names of the folder's files that begin with prefix and end with suffix, oldest first (their
// names sort by age); none when the folder cannot be read.
std::vector<std::string> FilesByAge(const std::string& folder, const std::string& prefix, const std::string& suffix);
// Removes the oldest files of the folder whose names begin with prefix and end with suffix
// (their names sort by age), so that the newest keep remain.
void KeepNewest(const std::string& folder, const std::string& prefix, const std::string& suffix, std::size_t keep);

}  // namespace semator
