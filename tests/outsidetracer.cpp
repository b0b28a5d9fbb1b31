// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Run by the start-up test: starts PROGRAM with a tracer attached from before
// its first instruction that is not its parent, as a watcher of the same user
// that seizes a program as it starts would be.
//
//   quillmark_outsidetracer PROGRAM
//
// Ends with PROGRAM's status (128 + the signal that ended it), or 125 when
// the tracer did not hold it from its exec on.

#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int notHeld = 125;

// Holds the program from before its exec until it ends, passing its signals
// on; 0 once it has seen the exec.
int trace(pid_t program, int go)
{
    if (ptrace(PTRACE_SEIZE, program, nullptr, PTRACE_O_TRACEEXEC) != 0) {
        std::perror("quillmark_outsidetracer: PTRACE_SEIZE");
        return notHeld;
    }
    // The program waits for this byte before its exec.
    if (write(go, "g", 1) != 1)
        return notHeld;
    bool sawExec = false;
    int status = 0;
    while (waitpid(program, &status, __WALL) == program && WIFSTOPPED(status)) {
        const int event = status >> 16;
        sawExec = sawExec || event == PTRACE_EVENT_EXEC;
        // A signal is passed on; an event stop, or a stop of the group under
        // the seizure, is simply ended.
        ptrace(PTRACE_CONT, program, nullptr, event == 0 ? WSTOPSIG(status) : 0);
    }
    return sawExec ? 0 : notHeld;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: quillmark_outsidetracer PROGRAM\n", stderr);
        return 2;
    }
    int go[2];
    if (pipe(go) != 0)
        return notHeld;
    const pid_t program = fork();
    if (program == 0) {
        close(go[1]);
        // Where Yama lets only ancestors trace, the sibling is let in; the
        // call fails, harmlessly, where the kernel has no Yama.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        char byte = 0;
        // Nothing comes when the tracer could not attach: its end closes.
        if (read(go[0], &byte, 1) != 1)
            _exit(notHeld);
        char *arguments[] = {argv[1], nullptr};
        execv(argv[1], arguments);
        _exit(127);
    }
    close(go[0]);
    const pid_t tracer = fork();
    if (tracer == 0)
        _exit(trace(program, go[1]));
    close(go[1]);
    int status = 0;
    int traced = 0;
    waitpid(program, &status, 0);
    waitpid(tracer, &traced, 0);
    if (!WIFEXITED(traced) || WEXITSTATUS(traced) != 0) {
        std::fputs("quillmark_outsidetracer: the tracer did not hold the program from its start\n", stderr);
        return notHeld;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
