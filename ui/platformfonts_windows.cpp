// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/platformfonts.h"

#include <QString>
#include <QWidget>

namespace quillmark {

namespace {

// Builds the window's font and bold faces alike through one helper, which sets no style hint.
QFont face(const QString &family, qreal pointSize)
{
    QFont font(family);
    // The size may be fractional: setPointSize takes an int and would make 8.25 into 8.
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

void setWindowFont(QWidget &window)
{
    window.setFont(face(QStringLiteral("Microsoft Sans Serif"), 8.25));
}

QFont boldFont(const QString &family, qreal pointSize)
{
    QFont font = face(family, pointSize);
    font.setBold(true);
    return font;
}

} // namespace quillmark
