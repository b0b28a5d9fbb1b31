// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/processhardening.h"

#include <windows.h>

namespace quillmark {

namespace {

// Qt loads its plugins by full path, but what they import is searched for
// the usual way, which includes the current folder and PATH: a library
// planted there would run inside the process.
void loadLibrariesOnlyFromTrustedFolders()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
    PROCESS_MITIGATION_IMAGE_LOAD_POLICY images{};
    images.NoRemoteImages = 1;
    images.PreferSystem32Images = 1;
    SetProcessMitigationPolicy(ProcessImageLoadPolicy, &images, sizeof images);
}

LONG WINAPI endAtOnce(EXCEPTION_POINTERS *exception)
{
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Windows Error Reporting writes a crashed process's memory to a dump, and
// by default keeps it; a crash that ends the process itself never reaches
// it, nor a fault dialog that would hold the process open meanwhile.
// (abort() in MinGW's C library, msvcrt, reports to nobody.)
void keepCrashesFromReporting()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&endAtOnce);
}

} // namespace

// Any process of the same user may attach a debugger at any moment of the
// run, so one found attached at the start tells nothing.
bool hardenProcess()
{
    loadLibrariesOnlyFromTrustedFolders();
    keepCrashesFromReporting();
    return true;
}

} // namespace quillmark
