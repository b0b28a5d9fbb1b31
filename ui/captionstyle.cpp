// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/captionstyle.h"

namespace quillmark {

// Trims trailing line breaks from a caption before the base style draws it. "Name:\r\n" becomes
// "Name:", "a\nb" keeps its inner break, and a caption of nothing but breaks becomes empty.
QString shownCaption(const QString &caption)
{
    qsizetype end = caption.size();
    while (end > 0 && (caption[end - 1] == u'\n' || caption[end - 1] == u'\r'))
        --end;
    return caption.left(end);
}

void CaptionStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                                const QString &text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shownCaption(text), textRole);
}

} // namespace quillmark
