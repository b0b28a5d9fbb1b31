// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Writes the Windows clipboard's text to standard output in UTF-8, for the
// installer's test to read back a password the installed program made.
// Exits 1 when the clipboard holds no text or stays busy.

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    // Another process may hold the clipboard open for a moment.
    bool opened = false;
    for (int tries = 0; tries < 50 && !opened; ++tries) {
        opened = OpenClipboard(nullptr) != 0;
        if (!opened)
            Sleep(100);
    }
    if (!opened)
        return 1;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *wide = static_cast<const wchar_t *>(GlobalLock(data))) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            if (size > 1) {
                text.resize(static_cast<std::size_t>(size));
                WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
                text.resize(static_cast<std::size_t>(size - 1));
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (text.empty())
        return 1;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
