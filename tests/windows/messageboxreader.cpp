// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Waits up to SECONDS for a message box titled as the program's window,
// writes its text to standard output in UTF-8, and presses its OK button;
// status 1 if none came.
//
//   messageboxreader SECONDS

#include "tests/support/messagebox_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    const int seconds = argc == 2 ? int(std::wcstol(argv[1], nullptr, 10)) : 0;
    const std::wstring title = quillmark::testing::programTitle();
    const DWORD deadline = GetTickCount() + DWORD(seconds) * 1000;
    do {
        if (const auto text = quillmark::testing::answerMessageBox(title)) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, text->data(), int(text->size()), nullptr, 0, nullptr, nullptr);
            std::string utf8(std::size_t(size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text->data(), int(text->size()), utf8.data(), size, nullptr, nullptr);
            std::fwrite(utf8.data(), 1, utf8.size(), stdout);
            return EXIT_SUCCESS;
        }
        Sleep(20);
    } while (LONG(deadline - GetTickCount()) > 0);
    std::fputs("no message box came\n", stderr);
    return EXIT_FAILURE;
}
