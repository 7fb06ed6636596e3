#include "terminal/terminal_output.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace semator {

namespace {

// Descriptors made here stay above standard input, output and error, even with those closed.
constexpr int kLowestOwnFd = 3;

int AboveStandardFds(int fd) {
    if (fd < 0 || fd >= kLowestOwnFd) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kLowestOwnFd);
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

// A description of the terminal of its own, which may be set not to block without touching the
// one the shell shares; -1 where the terminal cannot be opened again.
int OwnDescription(int terminalFd) {
    char path[256];
    if (ttyname_r(terminalFd, path, sizeof path) != 0) return -1;
    const int fd = AboveStandardFds(open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {
    }, given{};
    if (fd >= 0 && fstat(fd, &opened) == 0 && fstat(terminalFd, &given) == 0 && opened.st_rdev == given.st_rdev) {
        return fd;
    }
    if (fd >= 0) close(fd);
    return -1;
}

}  // namespace

std::string SetUpFailure(int error) {
    return std::string("semator: cannot set up the terminal: ") + std::strerror(error);
}

std::optional<std::string> TerminalOutput::Open(int terminalFd) {
    Close();
    composeFd_ = AboveStandardFds(memfd_create("semator-screen", MFD_CLOEXEC));
    if (composeFd_ < 0) return SetUpFailure(errno);
    sendFd_ = OwnDescription(terminalFd);
    ownDescription_ = sendFd_ >= 0;
    // Otherwise the shared one, set not to block only for each write.
    if (!ownDescription_) sendFd_ = terminalFd;
    sendFlags_ = fcntl(sendFd_, F_GETFL);
    if (sendFlags_ < 0) {
        const int error = errno;
        Close();
        return SetUpFailure(error);
    }
    return std::nullopt;
}

void TerminalOutput::Close() {
    if (composeFd_ >= 0) close(composeFd_);
    if (ownDescription_) close(sendFd_);
    composeFd_ = sendFd_ = -1;
    ownDescription_ = false;
    pending_.clear();
    sentUpTo_ = 0;
}

void TerminalOutput::Collect() {
    if (composeFd_ < 0) return;
    const off_t written = lseek(composeFd_, 0, SEEK_CUR);
    if (written <= 0) return;
    const std::size_t before = pending_.size();
    pending_.resize(before + static_cast<std::size_t>(written));
    const ssize_t n = pread(composeFd_, pending_.data() + before, static_cast<std::size_t>(written), 0);
    pending_.resize(before + static_cast<std::size_t>(n > 0 ? n : 0));
    // The file starts again empty: it never holds more than one frame.
    if (ftruncate(composeFd_, 0) != 0 || lseek(composeFd_, 0, SEEK_SET) != 0) return;
}

TerminalOutput::Sent TerminalOutput::Send() {
    while (Pending()) {
        if (!ownDescription_) fcntl(sendFd_, F_SETFL, sendFlags_ | O_NONBLOCK);
        const ssize_t n = write(sendFd_, pending_.data() + sentUpTo_, pending_.size() - sentUpTo_);
        const int error = errno;
        if (!ownDescription_) fcntl(sendFd_, F_SETFL, sendFlags_);
        if (n > 0) {
            sentUpTo_ += static_cast<std::size_t>(n);
        } else if (n < 0 && error == EINTR) {
            continue;
        } else if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            return Sent::Some;
        } else {
            pending_.clear();
            sentUpTo_ = 0;
            return Sent::Gone;
        }
    }
    pending_.clear();
    sentUpTo_ = 0;
    return Sent::All;
}

void TerminalOutput::Drain() {
    while (Send() == Sent::Some) {
        pollfd writable{sendFd_, POLLOUT, 0};
        while (poll(&writable, 1, -1) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace semator
