#include "host/state_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace semator {

namespace {

std::string Reason() { return std::strerror(errno); }

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> XdgFolder(const char* xdgValue, const char* home, const char* defaultUnderHome) {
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

std::optional<std::string> MakeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return "cannot make " + part + ": " + Reason();
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return "cannot make " + folder + ": " + Reason();
    if (!S_ISDIR(info.st_mode)) return "cannot make " + folder + ": a file of that name is in the way";
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                          unsigned mode) {
    const std::string part = path + ".part-" + std::to_string(getpid());
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return "cannot write " + path + ": " + Reason();
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    const std::string reason = written ? "" : Reason();
    if (close(fd) != 0 || !written) {
        unlink(part.c_str());
        return "cannot write " + path + ": " + (reason.empty() ? Reason() : reason);
    }
    if (rename(part.c_str(), path.c_str()) != 0) {
        const std::string why = Reason();
        unlink(part.c_str());
        return "cannot write " + path + ": " + why;
    }
    return std::nullopt;
}

std::optional<std::string> AppendLine(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot add to " + path + ": " + Reason();
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    const std::string text = line + "\n";
    const bool written = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::string reason = written ? "" : Reason();
    // Closing lets the lock go.
    if (close(fd) != 0 || !written) return "cannot add to " + path + ": " + (reason.empty() ? Reason() : reason);
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, FileFault> ReadWholeFile(const std::string& path, std::size_t largest) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileFault{"cannot read it: " + Reason(), errno == ENOENT};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a file";
        close(fd);
        return FileFault{why};
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = "cannot read it: " + Reason();
            close(fd);
            return FileFault{why};
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > largest) {
            close(fd);
            return FileFault{"it is too large (more than " + std::to_string(largest) + " bytes)"};
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    close(fd);
    return bytes;
}

std::vector<std::string> FilesByAge(const std::string& folder, const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void KeepNewest(const std::string& folder, const std::string& prefix, const std::string& suffix, std::size_t keep) {
    const std::vector<std::string> names = FilesByAge(folder, prefix, suffix);
    for (std::size_t i = 0; i + keep < names.size(); ++i) unlink((folder + "/" + names[i]).c_str());
}

}  // namespace semator
