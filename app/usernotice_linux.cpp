// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/usernotice.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace quillmark {

void tellUser(const QString &sentence)
{
    std::fprintf(stderr, "quillmark: %s\n", sentence.toLocal8Bit().constData());
}

} // namespace quillmark
