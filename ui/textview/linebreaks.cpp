// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/textview/linebreaks.h"

#include "ui/whitespaceruns.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmark {

namespace {

// Qt turns a measure into sixty-fourths of a pixel by cutting off the rest.
qint64 inSixtyFourths(qreal pixels)
{
    return qint64(pixels * 64);
}

// The ink past a glyph's advance: a negative right bearing, as a width.
qint64 overhangOf(qreal rightBearing)
{
    return -std::min<qint64>(0, inSixtyFourths(rightBearing));
}

// Where a line from start that was filled to end breaks instead: after the
// white space before the run it ends in, or, where it ends between runs or
// one run fills it, at end.
int whiteSpaceBreak(QStringView text, int start, int end)
{
    if (end >= text.size() || separatesRuns(text[end - 1]) || separatesRuns(text[end]))
        return end;
    int breakAt = end - 1;
    while (breakAt > start && !separatesRuns(text[breakAt - 1]))
        --breakAt;
    return breakAt == start ? end : breakAt;
}

} // namespace

LineBreaker::LineBreaker(const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    for (char16_t character = first; character <= last; ++character) {
        m_advance[character - first] = inSixtyFourths(metrics.horizontalAdvance(QChar(character)));
        m_overhang[character - first] = overhangOf(metrics.rightBearing(QChar(character)));
    }
    m_leastOverhang = overhangOf(metrics.minRightBearing());
    // A box with no width yet lays its lines out unbounded, as Qt does.
    m_width = width > 0 ? inSixtyFourths(width) : std::numeric_limits<int>::max();
}

bool LineBreaker::knows(QStringView text)
{
    return std::ranges::all_of(text, [](QChar character) { return character >= first && character <= last; });
}

// The steps of Qt's line breaking for characters of one glyph each: white
// space hangs past the line's end unless it alone is wider than the line;
// another character joins the line where its advance, and its ink when that
// may reach past the edge, fits beside what the line holds; a line's first
// character always does.
int LineBreaker::filledTo(QStringView text, int start, qint64 width) const
{
    const int end = int(text.size());
    qint64 held = 0;
    qint64 spaces = 0;
    bool holdsAny = false;
    int position = start;
    while (position < end) {
        if (separatesRuns(text[position])) {
            while (position < end && separatesRuns(text[position])) {
                spaces += m_advance[text[position].unicode() - first];
                ++position;
            }
            if (spaces > width)
                return position;
            continue;
        }
        const auto index = text[position].unicode() - first;
        const qint64 advance = m_advance[index];
        // Qt looks at the glyph's ink only where the font's widest ink could
        // reach past the edge.
        const qint64 ink = held + spaces + advance + m_leastOverhang > width ? m_overhang[index] : 0;
        if (holdsAny && held + spaces + advance + ink > width)
            return position;
        held += spaces + advance;
        spaces = 0;
        holdsAny = true;
        ++position;
    }
    return end;
}

qint64 LineBreaker::advances(QStringView text, int start, int end) const
{
    qint64 sum = 0;
    for (int position = start; position < end; ++position)
        sum += m_advance[text[position].unicode() - first];
    return sum;
}

LineBreaker::Break LineBreaker::breakAfter(QStringView text, int start) const
{
    const int filled = filledTo(text, start, m_width);
    // The character at filled, or the text's end, was looked at too.
    const int reach = filled + 1;
    const int breakAt = whiteSpaceBreak(text, start, filled);
    if (breakAt == filled)
        return {filled, reach};
    // The line as wide as its text up to the white space holds exactly that.
    return {filledTo(text, start, advances(text, start, breakAt)), reach};
}

QList<LineBreaker::Line> LineBreaker::lines(QStringView text) const
{
    QList<Line> lines;
    int start = 0;
    do {
        const Break next = breakAfter(text, start);
        lines.append({start, next.reach});
        start = next.start;
    } while (start < text.size());
    return lines;
}

void endAfterWhiteSpace(QTextLine &line, const QString &text)
{
    const int start = line.textStart();
    const int end = start + line.textLength();
    const int breakAt = whiteSpaceBreak(text, start, end);
    // White space at a line's end hangs in Qt's wrap, so a line as wide as
    // the text up to the break holds exactly that text.
    if (breakAt != end)
        line.setLineWidth(line.cursorToX(breakAt) - line.cursorToX(start));
}

} // namespace quillmark
