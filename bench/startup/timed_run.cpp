// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Runs one program and prints, once it has ended, the time from just before
// its start to its exit in nanoseconds on the monotonic clock, its peak
// resident set in KiB and the processor time it used (user and system) in
// nanoseconds, as the kernel counted them. Spawned directly, so nothing but
// the program itself is timed.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char **environ;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ)) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[1], std::strerror(error));
        return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 2;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s did not exit normally (status %d)\n", argv[0], argv[1], status);
        return 1;
    }
    const auto nanoseconds = [](const timeval &time) {
        return static_cast<long long>(time.tv_sec) * 1'000'000'000 + static_cast<long long>(time.tv_usec) * 1'000;
    };
    std::printf("%lld %ld %lld\n", static_cast<long long>(std::chrono::nanoseconds(elapsed).count()), usage.ru_maxrss,
                nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime));
    return 0;
}
