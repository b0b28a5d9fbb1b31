// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/processhardening.h"

#include "app/usernotice.h"
#include "ui/messages.h"

#include <QString>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace quillmark {

namespace {

// Soft and hard limit both, so nothing the process runs later can raise it.
void forbidCoreFiles()
{
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) != 0)
        tellUser(coreFilesAllowedMessage(errno));
}

// A process that is not dumpable can only be traced, or its /proc/PID/mem
// and maps read, by holders of CAP_SYS_PTRACE; and the kernel writes no core
// of it at all, not even to a core_pattern pipe the limit does not bind.
void forbidMemoryReaders()
{
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        tellUser(memoryOpenToOthersMessage(errno));
}

// The process tracing this one, 0 for none; /proc that cannot be read
// tells of none.
pid_t tracerPid()
{
    std::ifstream status("/proc/self/status");
    constexpr std::string_view key = "TracerPid:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return pid_t(std::strtol(line.c_str() + key.size(), nullptr, 10));
    }
    return 0;
}

// Not being dumpable keeps new tracers out, but one attached before stays
// and could undo it all. One that started the program (gdb, strace) is the
// choice of whoever started it, who could as well have preloaded a library
// of their own; any other came from outside. 0 for none from outside.
pid_t tracerFromOutside()
{
    const pid_t tracer = tracerPid();
    return tracer == getppid() ? 0 : tracer;
}

} // namespace

bool hardenProcess()
{
    forbidCoreFiles();
    forbidMemoryReaders();
    if (const pid_t tracer = tracerFromOutside()) {
        tellUser(tracedFromOutsideMessage(tracer));
        return false;
    }
    return true;
}

} // namespace quillmark
