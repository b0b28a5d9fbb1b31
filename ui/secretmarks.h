// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillmark {

// A format offered beside a copied password by which the platform's
// clipboard history and clipboard managers know to keep no copy of it.
struct SecretMark
{
    QString mimeType;
    QByteArray value;
};

// The platform's marks, as docs/clipboard.md lists them.
const QList<SecretMark> &secretMarks();

} // namespace quillmark
