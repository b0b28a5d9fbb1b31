// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/displayloss.h"

namespace quillmark {

// The Windows desktop does not go away under a running program: there is
// no message of Qt's to put into words.
bool reportDisplayLoss(QtMsgType, const QMessageLogContext &, const QString &)
{
    return false;
}

} // namespace quillmark
