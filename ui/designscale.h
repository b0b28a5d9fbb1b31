// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QSizeF>

class QFont;
class QPoint;
class QSize;
class QString;
class QWidget;

namespace quillmark {

// The window is laid out for a font whose average character cell is 6 by 13
// pixels. DesignScale maps those design pixels onto the actual font, each
// axis by the ratio of the actual cell to the design cell.
class DesignScale
{
public:
    explicit DesignScale(const QFont &font);

    QSize size(int width, int height) const;

    // A control of fixed size.
    void place(QWidget *control, int x, int y, int width, int height) const;
    // A control that sizes itself to its caption.
    void placeAutoSized(QWidget *control, const QString &caption, int x, int y) const;

private:
    QPoint point(int x, int y) const;

    QSizeF m_factor;
};

} // namespace quillmark
