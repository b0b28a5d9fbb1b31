// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The program's process hardening on its own, for tst_processhardening:
//
//   hardenedprocess crash          hardens, then reads through a null pointer
//   hardenedprocess load NAME      hardens, then loads NAME as LoadLibraryW does
//   hardenedprocess load-unhardened NAME   loads NAME without hardening
//
// A load ends with status 0 if the library was loaded, 1 if not.

#include "app/processhardening.h"

#include <cwchar>

#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"crash") == 0) {
        if (!quillmark::hardenProcess())
            return 3;
        volatile int *nowhere = nullptr;
        return *nowhere;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"load") == 0) {
        if (!quillmark::hardenProcess())
            return 3;
        return LoadLibraryW(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"load-unhardened") == 0)
        return LoadLibraryW(argv[2]) ? 0 : 1;
    return 2;
}
