// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

// What the passwords of each mode are made of, written out apart from the
// generator's own tables so that a wrong table shows.
namespace quillmark::testing {

inline const QString digits = QStringLiteral("0123456789");
inline const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
inline const QString symbols = QStringLiteral("/*+-_");

inline QString without(QString alphabet, int digit)
{
    return alphabet.remove(QChar(u'0' + digit));
}

// What keeps password from being made of exactly the characters of
// alphabet, every one of them occurring; empty when nothing does.
inline QString alphabetMismatch(QStringView password, const QString &alphabet)
{
    for (const QChar c : password) {
        if (!alphabet.contains(c))
            return QStringLiteral("unexpected %1").arg(c);
    }
    for (const QChar c : alphabet) {
        if (!password.contains(c))
            return QStringLiteral("%1 never came").arg(c);
    }
    return {};
}

} // namespace quillmark::testing
