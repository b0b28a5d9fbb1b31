// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/designscale.h"

#include "ui/captionstyle.h"
#include "ui/formlayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cmath>

namespace quillmark {

namespace {

// The platform measures the font's average cell in whole pixels: the
// height is the font's pixel height, the width the extent of the Latin
// alphabet over its 52 letters, rounded.
QSize averageCell(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return {int(std::lround(double(metrics.horizontalAdvance(alphabet)) / double(alphabet.size()))), metrics.height()};
}

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}

} // namespace

DesignScale::DesignScale(const QFont &font)
{
    const QSize cell = averageCell(font);
    m_factor = QSizeF(double(cell.width()) / layout::designCellWidth, double(cell.height()) / layout::designCellHeight);
}

QPoint DesignScale::point(int x, int y) const
{
    return {scaled(x, m_factor.width()), scaled(y, m_factor.height())};
}

QSize DesignScale::size(int width, int height) const
{
    return {scaled(width, m_factor.width()), scaled(height, m_factor.height())};
}

void DesignScale::place(QWidget *control, int x, int y, int width, int height) const
{
    control->setGeometry(QRect(point(x, y), size(width, height)));
}

void DesignScale::placeAutoSized(QWidget *control, const QString &caption, int x, int y) const
{
    QSize fitted = control->sizeHint();
    // Qt measures a trailing line break as one more, empty line; Windows does
    // not. What that line adds is measured as Qt measures the caption: it is
    // not the font's line spacing where the font has a leading (GDI's do).
    const QFontMetrics metrics = control->fontMetrics();
    const auto height = [&metrics](const QString &text) {
        return metrics.boundingRect(QRect(), Qt::TextShowMnemonic, text).height();
    };
    fitted.rheight() -= height(caption) - height(shownCaption(caption));
    control->setGeometry(QRect(point(x, y), fitted));
}

} // namespace quillmark
