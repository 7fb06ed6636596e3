/*
 * Finds and makes the user's folders for state, data and settings, and reads and writes files
 * there. A new or replaced plain file is first filled as a part file under a random name, then
 * moved to its final name whole; pipes, devices and links are written in place. A ledger is a text
 * file with one name to a line, and flock keeps its writers and readers apart: AppendLine adds a
 * name, PruneWritten deletes the oldest files and rewrites the list. Failures are returned as
 * text, mostly made from errno.
 */
#include "host/state_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

namespace semator {

namespace {

// A ledger larger than this is not the program's: nothing is pruned by it.
constexpr std::size_t kLargestLedger = 1 << 20;
constexpr std::size_t kLongestName = 255;
// Bounds both the part names MakePart draws and the final names WriteNewFile asks for.
constexpr int kNameTries = 100;

ssize_t PlainWrite(int fd, const void* data, std::size_t size) { return write(fd, data, size); }
// WriteAll writes through this pointer, so ReplaceWriteCall can put in a call that fails or writes
// short.
WriteCall writeCall = PlainWrite;

// Take the reason before close or unlink, which may set errno anew.
std::string Reason() { return std::strerror(errno); }

// Why a file cannot be opened without following a link: a link is said as such.
std::string OpenReason() { return errno == ELOOP ? "it is a link, which is not followed" : Reason(); }

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool WriteAll(int fd, const void* bytes, std::size_t size) {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    // One call may take only part of the bytes: if 4 of 10 are taken, the next call starts 4
    // further on with 6 left. An interrupted call is repeated unchanged. A call that takes nothing
    // counts as a full disk, as repeating it might never end.
    while (size > 0) {
        const ssize_t n = writeCall(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Waits until the lock is free; a signal can break off the wait, which then starts again.
int Lock(int fd, int how) {
    int locked = 0;
    do {
        locked = flock(fd, how);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

std::string NotAFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
    return "it is not a file";
}

// Blocking again, once a file is known to be a plain one.
void Blocking(int fd) {
    // O_NONBLOCK was there for the open, which could otherwise hang on a pipe. Only that flag is
    // cleared; the others, such as O_APPEND, stay.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// A name no one guessed: a part file is made under it, never opened if it was there already.
std::string PartName(std::string_view of) {
    static std::random_device device;
    // Six characters, twice eight hex digits and the closing zero make 23 bytes.
    char token[24];
    std::snprintf(token, sizeof token, ".part-%08x%08x", device(), device());
    return std::string(of) + token;
}

// Puts a file under a new name in the same folder, never in place of one already there.
int PlaceWithoutReplacing(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    // Refuses a taken name in one step, with EEXIST. The three errors below mean that the kernel
    // or the file system does not offer this, so the next way is tried.
    if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
    // A hard link cannot replace an existing name either; for a moment the file has both names,
    // then the old one goes.
    if (linkat(folder, from, folder, to, 0) == 0) {
        unlinkat(folder, from, 0);
        return 0;
    }
    if (errno == EEXIST) return -1;
    // A file system without links (the browser's storage, where one program runs at a time).
    struct stat info {};
    // renameat would replace a file of that name, so the name is looked up first. As links are not
    // followed, even one that leads nowhere counts as taken.
    if (fstatat(folder, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(folder, from, folder, to);
}

struct Part {
    int fd = -1;
    std::string name;
};

// A new part file at a name of its own in the folder (at = the folder's descriptor, or AT_FDCWD
// with base a path).
std::variant<Part, std::string> MakePart(int at, std::string_view base, unsigned mode) {
    // O_EXCL makes the open fail if the name exists, and only then is another drawn. The caller
    // owns the descriptor and the name: FillPart closes the first, and the caller must move or
    // remove the second.
    for (int tries = 0; tries < kNameTries; ++tries) {
        Part part{-1, PartName(base)};
        part.fd = openat(at, part.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         static_cast<mode_t>(mode));
        if (part.fd >= 0) return part;
        if (errno != EEXIST) return Reason();
    }
    return std::string("no free name for a part file");
}

// Writes the bytes to the part and closes it; what went wrong.
std::optional<std::string> FillPart(int fd, const std::vector<std::uint8_t>& bytes) {
    // The bytes are forced to the disk before the caller gives the file its final name, so that
    // after a crash the name does not stand for missing contents.
    bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    std::string reason = written ? "" : Reason();
    // The descriptor is closed even after a failed write. close may itself report a write that
    // failed late, but an earlier reason is kept.
    if (close(fd) != 0 && written) {
        written = false;
        reason = Reason();
    }
    if (!written) return reason;
    return std::nullopt;
}

std::optional<std::string> WriteInto(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Without O_CREAT, a link that leads nowhere is a fault and makes no file. O_NONBLOCK turns
    // the wait for a pipe's reader into ENXIO, and O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO) return "cannot write " + path + ": it is a pipe no program reads";
        return "cannot write " + path + ": " + Reason();
    }
    Blocking(fd);
    struct stat info {};
    // Only a plain file, reached through a link, has old contents to cut off; a pipe or a device
    // has no length to set.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        const std::string why = Reason();
        close(fd);
        return "cannot write " + path + ": " + why;
    }
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    std::string reason = written ? "" : Reason();
    if (close(fd) != 0 && written) {
        written = false;
        reason = Reason();
    }
    if (!written) return "cannot write " + path + ": " + reason;
    return std::nullopt;
}

// Reads the file from where it stands to its end, a block at a time, each block handed to each,
// which may stop the reading with a fault of its own; the fault, if any.
std::optional<FileFault> ReadToEnd(int fd, const std::function<std::optional<FileFault>(std::string_view)>& each) {
    char block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileFault{"cannot read it: " + Reason()};
        if (n == 0) return std::nullopt;
        if (auto fault = each(std::string_view(block, static_cast<std::size_t>(n)))) return fault;
    }
}

bool IsOwnName(std::string_view name) {
    // A name from a ledger is later handed to unlinkat, so it must not lead out of the folder, as
    // "../x" would. The cast matters where char is signed: bytes of UTF-8 letters would be
    // negative and count as control characters.
    return !name.empty() && name.size() <= kLongestName && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

std::optional<std::string> XdgFolder(const char* xdgValue, const char* home, const char* defaultUnderHome) {
    // A relative or missing value is passed over. With "state" as the first value, home "/home/a"
    // and "/.local/state", the result is "/home/a/.local/state/semator"; with no absolute path at
    // all there is no folder.
    if (Absolute(xdgValue)) return std::string(xdgValue) + "/semator";
    if (Absolute(home)) return std::string(home) + defaultUnderHome + "/semator";
    return std::nullopt;
}

std::optional<std::string> StateFolder() {
    return XdgFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), "/.local/state");
}

std::optional<std::string> DataFolder() {
    return XdgFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), "/.local/share");
}

std::optional<std::string> ConfigFolder() {
    return XdgFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), "/.config");
}

std::optional<std::string> MakeFolders(const std::string& folder) {
    // Makes each folder on the way, outermost first: "/a/b" gives "/a", then "/a/b". Starting at 1
    // skips the leading slash, which would give an empty name.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        // EEXIST is also what a plain file of that name gives; the stat after the loop tells the
        // two apart.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return "cannot make " + part + ": " + Reason();
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return "cannot make " + folder + ": " + Reason();
    if (!S_ISDIR(info.st_mode)) return "cannot make " + folder + ": a file of that name is in the way";
    // The folder itself, not a link to one: the program's own, and for its owner alone.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // Rights of group and others are taken away from the last folder only, and only if this
        // user owns it; its parents stay as they are.
        if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077) != 0) fchmod(fd, 0700);
        close(fd);
    }
    return std::nullopt;
}

std::variant<OwnFolder, std::string> OwnFolder::Open(const std::string& path) {
    if (auto fault = MakeFolders(path)) return *fault;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open " + path + ": " + Reason();
    return OwnFolder(fd, path);
}

std::variant<OwnFolder, FileFault> OwnFolder::OpenExisting(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Makes nothing, unlike Open. The flag tells a folder that is not there from one that cannot
    // be opened.
    if (fd < 0) return FileFault{"cannot open " + path + ": " + Reason(), errno == ENOENT};
    return OwnFolder(fd, path);
}

// The descriptor has one owner: the source is left with -1, so its destructor does not close it a
// second time.
OwnFolder::OwnFolder(OwnFolder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

OwnFolder& OwnFolder::operator=(OwnFolder&& other) noexcept {
    if (this != &other) {
        // The folder held until now is closed first, or its descriptor would leak.
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

OwnFolder::~OwnFolder() {
    if (fd_ >= 0) close(fd_);
}

std::variant<std::string, FileFault> WriteNewFile(const OwnFolder& folder,
                                                  const std::function<std::string(int attempt)>& name,
                                                  const std::vector<std::uint8_t>& bytes, unsigned mode) {
    const std::string first = name(0);
    const std::string fault = "cannot write " + folder.PathOf(first) + ": ";
    // The empty base gives a name that begins with a dot, which PruneWritten passes over. The part
    // lies in the same folder because a rename or a hard link cannot cross file systems.
    auto made = MakePart(folder.Descriptor(), "", mode);
    if (auto* why = std::get_if<std::string>(&made)) return FileFault{fault + *why};
    const Part part = std::get<Part>(made);
    if (auto why = FillPart(part.fd, bytes)) {
        unlinkat(folder.Descriptor(), part.name.c_str(), 0);
        return FileFault{fault + *why};
    }
    // The bytes are written once; only the name changes between tries. If name(0) is taken,
    // name(1) is asked for, and so on up to name(99). Any error but a taken name ends the tries.
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const std::string wanted = attempt == 0 ? first : name(attempt);
        if (PlaceWithoutReplacing(folder.Descriptor(), part.name.c_str(), wanted.c_str()) == 0) return wanted;
        if (errno != EEXIST) break;
    }
    // errno is still that of the last try, so EEXIST here means that all the names were taken.
    const std::string why = errno == EEXIST ? "every name it could have is taken" : Reason();
    unlinkat(folder.Descriptor(), part.name.c_str(), 0);
    return FileFault{fault + why};
}

std::optional<std::string> WriteNamedFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                          unsigned mode) {
    struct stat info {};
    // lstat looks at the link itself, so a link goes to WriteInto and stays a link, its target
    // being written. A name not yet in use goes on to the part file.
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return WriteInto(path, bytes);
    } else if (errno != ENOENT) {
        return "cannot write " + path + ": " + Reason();
    }
    // The old file stays whole until the rename replaces it in one step, so a failed write leaves
    // it as it was. The new file has the rights given by mode, not those of the old one.
    auto made = MakePart(AT_FDCWD, path, mode);
    if (auto* why = std::get_if<std::string>(&made)) return "cannot write " + path + ": " + *why;
    const Part part = std::get<Part>(made);
    if (auto why = FillPart(part.fd, bytes)) {
        unlink(part.name.c_str());
        return "cannot write " + path + ": " + *why;
    }
    if (rename(part.name.c_str(), path.c_str()) != 0) {
        const std::string why = Reason();
        unlink(part.name.c_str());
        return "cannot write " + path + ": " + why;
    }
    return std::nullopt;
}

std::optional<std::string> AppendLine(const OwnFolder& folder, std::string_view name, std::string_view line) {
    const std::string fault = "cannot add to " + folder.PathOf(name) + ": ";
    // Reading is needed to look at the last byte; O_APPEND puts each write at the end as it is
    // then.
    const int fd = openat(folder.Descriptor(), std::string(name).c_str(),
                          O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return fault + (errno == ENXIO ? std::string("it is a pipe, not a file") : OpenReason());
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return fault + NotAFile(info);
    }
    Blocking(fd);
    // Locked before the last byte is looked at, so no other AppendLine can add to the file between
    // that look and the write.
    Lock(fd, LOCK_EX);
    std::string text;
    // A last line cut short (a full disk, a damaged file) must not swallow this one.
    char last = '\n';
    // Adding "ef" to a file that ends in "cd" without a line feed writes "\nef\n": the cut line
    // stays a line of its own.
    if (fstat(fd, &info) == 0 && info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
        text += '\n';
    }
    text += line;
    text += '\n';
    const bool written = WriteAll(fd, text.data(), text.size());
    // Taken before close can change errno; if it is empty below, it was close that failed.
    const std::string reason = written ? "" : Reason();
    // Closing lets the lock go.
    if (close(fd) != 0 || !written) return fault + (reason.empty() ? Reason() : reason);
    return std::nullopt;
}

std::optional<FileFault> ForEachLine(const OwnFolder& folder, std::string_view name, std::size_t longest,
                                     const std::function<void(std::string_view line, bool damaged)>& each) {
    const int fd = openat(folder.Descriptor(), std::string(name).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileFault{"cannot read it: " + OpenReason(), errno == ENOENT};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FileFault{NotAFile(info)};
    }
    Blocking(fd);
    // Held while each is called, except for a cut last line. An AppendLine to the same file from
    // within each would wait for ever, because it locks through a descriptor of its own.
    Lock(fd, LOCK_SH);
    std::string line;
    bool damaged = false;
    const std::optional<FileFault> fault = ReadToEnd(fd, [&](std::string_view rest) -> std::optional<FileFault> {
        // A line may span several blocks, so its pieces gather in line, which never grows beyond
        // longest. With longest 5, "abc\nabcdefgh\nxy" gives "abc", then an empty damaged line for
        // the eight letters, then another for the cut "xy".
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            // Without a line feed, end is npos and the piece is all that is left of the block.
            const std::string_view piece = rest.substr(0, end);
            if (!damaged && line.size() + piece.size() > longest) {
                damaged = true;
                line.clear();
            }
            if (!damaged) line += piece;
            if (end == std::string_view::npos) break;
            each(damaged ? std::string_view() : std::string_view(line), damaged);
            line.clear();
            damaged = false;
            rest.remove_prefix(end + 1);
        }
        return std::nullopt;
    });
    close(fd);
    // Lines before the fault have already been handed to each.
    if (fault) return fault;
    // A last line without its line feed was cut short.
    if (!line.empty() || damaged) each({}, true);
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, FileFault> ReadWholeFile(const std::string& path, std::size_t largest) {
    // Looked at before it is opened: opening a pipe or a device may wait, or do something.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return FileFault{"cannot read it: " + Reason(), errno == ENOENT};
    if (!S_ISREG(info.st_mode)) return FileFault{NotAFile(info)};
    const std::string tooLarge = "it is too large (more than " + std::to_string(largest) + " bytes)";
    if (static_cast<std::uintmax_t>(info.st_size) > largest) return FileFault{tooLarge};
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileFault{"cannot read it: " + Reason(), errno == ENOENT};
    // The path may name something else since the first look, so the opened file itself is checked
    // too.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FileFault{NotAFile(info)};
    }
    Blocking(fd);
    std::vector<std::uint8_t> bytes;
    const std::optional<FileFault> fault = ReadToEnd(fd, [&](std::string_view block) -> std::optional<FileFault> {
        // Counted again while reading, as the file may have grown since its size was taken.
        // Exactly largest bytes are still accepted.
        if (bytes.size() + block.size() > largest) return FileFault{tooLarge};
        bytes.insert(bytes.end(), block.begin(), block.end());
        return std::nullopt;
    });
    close(fd);
    if (fault) return *fault;
    return bytes;
}

std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    // Device and inode together name one file, so two paths to it, through links too, give equal
    // pairs.
    return std::pair{info.st_dev, info.st_ino};
}

std::optional<std::string> RememberWritten(const OwnFolder& folder, std::string_view ledger, std::string_view name) {
    // Call this once the file has its final name: a PruneWritten in between would find no such
    // file and forget the name.
    return AppendLine(folder, ledger, name);
}

void PruneWritten(const OwnFolder& folder, std::string_view ledger, std::size_t keep,
                  const std::function<bool(const std::string& name)>& spared) {
    const int dir = folder.Descriptor();
    const int fd = openat(dir, std::string(ledger).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > kLargestLedger) {
        close(fd);
        return;
    }
    Blocking(fd);
    // Whoever writes a file meanwhile waits to name it here: it is not pruned unseen.
    Lock(fd, LOCK_EX);
    std::string text;
    const std::optional<FileFault> unread = ReadToEnd(fd, [&](std::string_view block) -> std::optional<FileFault> {
        if (text.size() + block.size() > kLargestLedger) return FileFault{"it grew too large"};
        text += block;
        return std::nullopt;
    });
    // A ledger that cannot be read whole prunes nothing.
    if (unread) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A last line without its line feed may be half a name, so it is not used, and the
        // rewriting drops it.
        if (end == std::string::npos) break;
        std::string name = text.substr(at, end - at);
        at = end + 1;
        // Of a name listed twice the first place counts, so a file does not become newer by being
        // named again. Names with a leading dot and the ledger itself are never candidates for
        // deletion.
        struct stat file {};
        // Only plain files of the folder are the program's; a name whose file is gone, or is
        // something else now, is forgotten.
        if (!IsOwnName(name) || name == ledger || name[0] == '.' || !seen.insert(name).second ||
            fstatat(dir, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::string kept;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Names stand oldest first, so of 5 names with keep 3 only the first two can go. Adding
        // keep to i, rather than subtracting it from the size, avoids wrapping when there are
        // fewer names than keep. A file that could not be deleted stays listed for the next
        // pruning.
        if (i + keep < names.size() && !spared(names[i]) && unlinkat(dir, names[i].c_str(), 0) == 0) continue;
        kept += names[i] + "\n";
    }
    // Rewritten in place because a writer waiting for the lock already has this file open; a
    // renamed copy would leave it adding to the old one. The kept text is never longer than the
    // old, so what remains past its end is cut off.
    if (kept != text && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, kept.data(), kept.size())) {
        [[maybe_unused]] const int cut = ftruncate(fd, static_cast<off_t>(kept.size()));
    }
    close(fd);
}

// Gives back the call used before, so that the caller can restore it.
WriteCall ReplaceWriteCall(WriteCall call) {
    const WriteCall before = writeCall;
    writeCall = call;
    return before;
}

}  // namespace semator
