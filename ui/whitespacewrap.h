// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextDocumentLayout>

namespace quillmark {

// Lays out a plain-text box's paragraphs as the platform's multi-line edit
// control wraps them: a line breaks at white space only, and a run without
// white space that is wider than the line is broken where the line is full,
// never after "-" or "/" as Qt's word wrap does. The box's word wrap mode
// must be QTextOption::WrapAnywhere.
//
// Qt's word-boundary modes take time quadratic in a long run's length, so Qt
// breaks anywhere first, and only a paragraph with white space is laid out
// again, line by line, each line at most three times: keep it linear. The
// shaped text stays cached, or every cursor blink shapes the whole paragraph
// again. The measurements behind both: docs/performance.md.
class WhiteSpaceWrapLayout final : public QPlainTextDocumentLayout
{
public:
    explicit WhiteSpaceWrapLayout(QTextDocument *document);

    // Every view of the box asks for a paragraph's rectangle before it reads
    // the paragraph's lines; this is where a new layout is rewrapped.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    void wrapAtWhiteSpace(QTextBlock block);
};

} // namespace quillmark
