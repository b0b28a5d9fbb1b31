// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/stderrwriter.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace quillmark {

void sayOnStandardError(const QString &sentence)
{
    std::fprintf(stderr, "quillmark: %s\n", sentence.toLocal8Bit().constData());
}

} // namespace quillmark
