// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/secretmarks.h"

namespace quillmark {

// KDE's mark, which Klipper and CopyQ 8 honour.
const QList<SecretMark> &secretMarks()
{
    static const QList<SecretMark> marks{
        {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")},
    };
    return marks;
}

} // namespace quillmark
