// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

namespace quillmark {

// Draws a caption that ends in a line break on one line, as Windows does;
// Qt would add an empty last line and push the text up out of its box.
class CaptionStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// The caption as it is shown: without its trailing line breaks.
QString shownCaption(const QString &caption);

} // namespace quillmark
