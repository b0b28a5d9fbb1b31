// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/platformfonts.h"

#include <QString>

namespace quillmark {

// Setting no font here leaves the window to inherit the application's; only bold faces are built,
// with a sans-serif hint for substitution.
void setWindowFont(QWidget &) { }

QFont boldFont(const QString &family, qreal pointSize)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

} // namespace quillmark
