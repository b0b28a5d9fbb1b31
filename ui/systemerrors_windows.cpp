// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/systemerrors.h"

namespace quillmark {

QString errorCodeName(int code)
{
    return QStringLiteral("0x") + QString::number(quint32(code), 16).toUpper().rightJustified(8, u'0');
}

} // namespace quillmark
