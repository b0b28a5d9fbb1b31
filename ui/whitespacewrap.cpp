// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/whitespacewrap.h"

#include "gen/securememory.h"
#include "ui/whitespaceruns.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmark {

namespace {

// Qt lays a paragraph out in the document's mode, break-anywhere; a
// paragraph this layout has looked at gets the word mode in its own option.
// Only Qt's layout pass sets the option back, so the mode tells a fresh
// layout from one already seen. Qt reads the mode only while it makes lines:
// the lines stay as they were made.
constexpr QTextOption::WrapMode freshFromQt = QTextOption::WrapAnywhere;
constexpr QTextOption::WrapMode seen = QTextOption::WordWrap;

// Moves the end of a line that Qt ended inside a run of non-white-space
// characters back to the white space before that run, if the line has any.
void endAfterWhiteSpace(QTextLine &line, const QString &text)
{
    const int start = line.textStart();
    const int end = start + line.textLength();
    if (end >= text.size() || separatesRuns(text[end - 1]) || separatesRuns(text[end]))
        return;
    int breakAt = end - 1;
    while (breakAt > start && !separatesRuns(text[breakAt - 1]))
        --breakAt;
    if (breakAt == start)
        return; // one run fills the line: it is broken where the line is full
    // White space at a line's end hangs in Qt's wrap, so a line as wide as
    // the text up to the break holds exactly that text.
    line.setLineWidth(line.cursorToX(breakAt) - line.cursorToX(start));
}

} // namespace

WhiteSpaceWrapLayout::WhiteSpaceWrapLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

QRectF WhiteSpaceWrapLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (block.isValid()) {
        block.layout()->setCacheEnabled(true);
        ensureBlockLayout(block);
        if (block.layout()->textOption().wrapMode() == freshFromQt)
            const_cast<WhiteSpaceWrapLayout *>(this)->wrapAtWhiteSpace(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void WhiteSpaceWrapLayout::wrapAtWhiteSpace(QTextBlock block)
{
    QTextLayout *layout = block.layout();
    // A copy of the paragraph, wiped below so that no password lingers in
    // the memory it frees.
    QString text = block.text();
    if (layout->lineCount() > 1 && std::ranges::any_of(text, separatesRuns)) {
        // The same lines as Qt's layout pass makes, each moved back to
        // white space where Qt broke a word.
        const QTextLine first = layout->lineAt(0);
        const qreal width = first.width();
        const qreal left = first.x();
        qreal top = first.y();
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            endAfterWhiteSpace(line, text);
            line.setPosition(QPointF(left, top));
            top += line.height();
            if (line.leading() < 0)
                top += std::ceil(line.leading());
        }
        layout->endLayout();
    }
    QTextOption option = layout->textOption();
    option.setWrapMode(seen);
    layout->setTextOption(option);

    wipeUnlessShared(text);

    const int lineCount = block.isVisible() ? layout->lineCount() : 0;
    if (block.lineCount() != lineCount) {
        block.setLineCount(lineCount);
        emit documentSizeChanged(documentSize());
    }
}

} // namespace quillmark
