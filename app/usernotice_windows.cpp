// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/usernotice.h"

#include "ui/formlayout.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

#include <windows.h>

namespace quillmark {

void tellUser(const QString &sentence)
{
    if (GetStdHandle(STD_ERROR_HANDLE)) {
        std::fprintf(stderr, "quillmark: %s\n", sentence.toUtf8().constData());
        std::fflush(stderr);
    }
    const QString title = QString::fromUtf8(layout::windowTitle.data(), qsizetype(layout::windowTitle.size()));
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(sentence.utf16()),
                reinterpret_cast<const wchar_t *>(title.utf16()), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace quillmark
