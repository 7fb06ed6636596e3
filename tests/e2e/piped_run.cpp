/*
 * Forks a program with three pipes in place of a terminal, hands it the whole input, then gathers
 * output and errors side by side until both end or kPatience is over. Reading the two together
 * keeps the program from blocking on one full pipe while the other is awaited.
 */
#include "piped_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace semator::e2e {

PipedResult RunPiped(const ProgramRun& run, const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    ExecVectors exec(run);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        setsid();  // no controlling terminal any more
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its copy of in[1], or it would never see its input end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        exec.Exec(run);
        std::perror("execve");
        // _exit skips the atexit handlers, one of which would remove the scratch folder the tests
        // still use.
        _exit(127);
    }
    close(in[0]);
    // Were the writing ends kept open here, the reads below would never return 0.
    close(out[1]);
    close(err[1]);
    // If the program ends without reading its input, the write fails instead of a signal killing
    // the tests.
    signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] ssize_t written = write(in[1], input.data(), input.size());
    close(in[1]);

    PipedResult result;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* targets[2] = {&result.output, &result.errors};
    const auto end = std::chrono::steady_clock::now() + kPatience;
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < end) {
        if (poll(streams, 2, 50) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char bytes[4096];
            const ssize_t n = read(streams[i].fd, bytes, sizeof bytes);
            if (n > 0) {
                targets[i]->append(bytes, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(streams[i].fd);
                // poll passes over a negative descriptor, so an ended stream does not wake it
                // again.
                streams[i].fd = -1;
                --open;
            }
        }
    }
    result.finished = open == 0;
    if (!result.finished) kill(pid, SIGKILL);
    for (const pollfd& s : streams) {
        if (s.fd >= 0) close(s.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.status.exited = true;
        result.status.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.status.signalled = true;
        result.status.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace semator::e2e
