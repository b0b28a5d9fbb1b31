// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/whitespaceruns.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace quillmark {

namespace {

// The text's own characters, the paragraph separators between paragraphs
// included, but not the one QTextDocument keeps after the last.
int textEnd(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

bool separatesAt(const QTextDocument &document, int position)
{
    return separatesRuns(document.characterAt(position));
}

} // namespace

bool separatesRuns(QChar character)
{
    // A no-break space counts as a space to isSpace(), so its decomposition tag has to rule it
    // out. The paragraph separator passes both tests, which lets the cursor moves below cross
    // paragraphs.
    return character.isSpace() && character.decompositionTag() != QChar::NoBreak;
}

TextRun runAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int first = block.position();
    const int last = first + block.length() - 1; // the paragraph separator
    // Without a character before the separator, the clamp below would get an upper bound under its
    // lower one.
    if (last == first)
        return {first, first};
    // In a first paragraph "ab", position 2 is the separator and becomes 1, giving the run 0 to 2.
    const int at = std::clamp(position, first, last - 1);
    const bool white = separatesAt(document, at);
    int start = at;
    while (start > first && separatesAt(document, start - 1) == white)
        --start;
    int end = at + 1;
    while (end < last && separatesAt(document, end) == white)
        ++end;
    return {start, end};
}

int nextRunStart(const QTextDocument &document, int position)
{
    const int end = textEnd(document);
    while (position < end && !separatesAt(document, position))
        ++position;
    // In "ab  cd" from 0, the first loop stops at 2 and this one at 4.
    while (position < end && separatesAt(document, position))
        ++position;
    return position;
}

int previousRunStart(const QTextDocument &document, int position)
{
    while (position > 0 && separatesAt(document, position - 1))
        --position;
    while (position > 0 && !separatesAt(document, position - 1))
        --position;
    return position;
}

RunSelection extendByRuns(const QTextDocument &document, TextRun anchor, int position)
{
    // The anchor moves to the run's far end, so dragging back keeps that run selected.
    if (position < anchor.start)
        return {anchor.end, runAt(document, position).start};
    // The character before position is the last one covered: in "ab cd" with anchor run 0 to 2,
    // position 3 selects 0 to 3, not "cd" too.
    if (position > anchor.end)
        return {anchor.start, runAt(document, position - 1).end};
    return {anchor.start, anchor.end};
}

} // namespace quillmark
