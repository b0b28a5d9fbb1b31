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
    // On its own in the box, the sentence starts with a capital.
    QString shown = sentence;
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    const QString title = QString::fromUtf8(layout::windowTitle.data(), qsizetype(layout::windowTitle.size()));
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(shown.utf16()),
                reinterpret_cast<const wchar_t *>(title.utf16()), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace quillmark
