#pragma once
// The program's own files: the folders of the XDG base directories it writes in (created 0700),
// and the few things it does with files there. Every failure is a line saying what went wrong,
// never an exception, so that no file can disturb a game. The program's own files are reached
// relative to their open folder and never through a link; no file is opened that is not a plain
// file (a FIFO or a device would hang the program or be harmed by it).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace semator {

// The program's folder under an XDG base directory: the variable's value if it is an absolute
// path (a relative one is ignored, as the XDG rules say), else the home folder and the default
// ("/.local/state"); then "/semator". None without an absolute home either.
std::optional<std::string> XdgFolder(const char* xdgValue, const char* home, const char* defaultUnderHome);
// $XDG_STATE_HOME/semator, $XDG_DATA_HOME/semator and $XDG_CONFIG_HOME/semator of this process.
std::optional<std::string> StateFolder();
std::optional<std::string> DataFolder();
std::optional<std::string> ConfigFolder();

// Makes the folder and any missing folders above it, each 0700; what went wrong, if anything. The
// folder itself is the program's own: one that is open to others is tightened to 0700 (unless it
// is a link to a folder elsewhere, which is its owner's choice).
std::optional<std::string> MakeFolders(const std::string& folder);

struct FileFault {
    std::string what;
    bool missing = false;  // there is no such file
};

// A folder of the program's own, made if need be and held open.
class OwnFolder {
public:
    // The folder (MakeFolders), or what went wrong.
    static std::variant<OwnFolder, std::string> Open(const std::string& path);
    // The folder if it is there (it is not made).
    static std::variant<OwnFolder, FileFault> OpenExisting(const std::string& path);
    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&& other) noexcept;
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    ~OwnFolder();

    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }
    std::string PathOf(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    OwnFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// Writes a new file of the folder whole or not at all, never in place of a file already there
// (whoever made it): the first free name of name(0), name(1), ... (at most a hundred tries). The
// name it was given, or what went wrong.
std::variant<std::string, FileFault> WriteNewFile(const OwnFolder& folder,
                                                  const std::function<std::string(int attempt)>& name,
                                                  const std::vector<std::uint8_t>& bytes, unsigned mode);
// Writes a file the player named (following a link, as any program does): a plain file or a new
// name whole or not at all (a new file renamed over the old), anything else (a device, a pipe) by
// writing to it. The mode (less the umask) is that of a new file.
std::optional<std::string> WriteNamedFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                          unsigned mode);
// Appends one line under an exclusive lock, so that two programs ending together both land; the
// line begins a line of its own whatever the file ended with.
std::optional<std::string> AppendLine(const OwnFolder& folder, std::string_view name, std::string_view line);
// Each line of a file of the folder (without its line feed), read under a shared lock so that no
// line half written is seen; a line longer than longest, or a last line cut short of its line
// feed, is handed over as damaged (empty, damaged true).
std::optional<FileFault> ForEachLine(const OwnFolder& folder, std::string_view name, std::size_t longest,
                                     const std::function<void(std::string_view line, bool damaged)>& each);

// The bytes of a file the player named (following a link) of at most the given size.
std::variant<std::vector<std::uint8_t>, FileFault> ReadWholeFile(const std::string& path, std::size_t largest);
// The device and inode of the file a path names, if it names one.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path);

// The files the program wrote into a folder, in the order it wrote them, are listed in a file of
// that folder (the ledger), so that pruning removes only files of its own.
std::optional<std::string> RememberWritten(const OwnFolder& folder, std::string_view ledger, std::string_view name);
// Removes the files of the ledger written before the newest keep, except those spared; a name
// whose file is gone or is no plain file of the folder any more leaves the ledger untouched.
void PruneWritten(const OwnFolder& folder, std::string_view ledger, std::size_t keep,
                  const std::function<bool(const std::string& name)>& spared);

// The call that writes bytes to the program's files; tests put a full disk in its place. The
// call it replaces.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
WriteCall ReplaceWriteCall(WriteCall call);

}  // namespace semator
