// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/processhardening.h"

#include "app/usernotice.h"
#include "ui/messages.h"

#include <QString>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>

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

} // namespace

void hardenProcess()
{
    forbidCoreFiles();
    forbidMemoryReaders();
}

} // namespace quillmark
