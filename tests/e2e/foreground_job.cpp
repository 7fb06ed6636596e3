// Runs a program as a job-control shell runs a foreground job, so that the stop key can stop it:
// in a process group of its own that owns the terminal. When the job stops, the terminal comes
// back to this process; a SIGCONT sent here hands the terminal to the job again and continues
// it, as the shell's fg does. Ends as the job ends: with its exit code, or by its signal.
//
//   semator_foreground_job PROGRAM [ARGUMENT...]

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: semator_foreground_job PROGRAM [ARGUMENT...]\n", stderr);
        return 127;
    }
    // This process hands the terminal over from the background, which would otherwise stop it.
    signal(SIGTTOU, SIG_IGN);
    sigset_t cont, before;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    sigprocmask(SIG_BLOCK, &cont, &before);

    const pid_t job = fork();
    if (job < 0) return 127;
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        signal(SIGTTOU, SIG_DFL);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execv(argv[1], argv + 1);
        std::perror("execv");
        _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);

    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            return 127;
        }
        if (WIFSTOPPED(status)) {
            tcsetpgrp(STDIN_FILENO, getpgrp());
            int sig = 0;
            sigwait(&cont, &sig);
            tcsetpgrp(STDIN_FILENO, job);
            kill(-job, SIGCONT);
        } else if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            raise(WTERMSIG(status));
            return 128 + WTERMSIG(status);
        }
    }
}
