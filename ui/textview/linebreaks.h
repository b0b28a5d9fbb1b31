// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QStringView>

#include <array>

class QFont;
class QString;
class QTextLine;

namespace quillmark {

// Where the lines of a paragraph break in the output box, found from its
// characters' widths alone. The box wraps as the platform's edit control
// does: a line is filled as Qt fills a line when it wraps anywhere (the
// advances of its characters, and the ink of the last one where it reaches
// past its advance), and a line that would end inside a run of characters
// without white space ends after the white space before that run, where it
// has any. For text in which every character is one glyph of the box's font,
// drawn on its own (printable ASCII, which is all a password holds), the
// breaks follow from the widths: a million characters take milliseconds
// where laying them out takes Qt a tenth of a second.
class LineBreaker
{
public:
    // Lines of width pixels, in font.
    LineBreaker(const QFont &font, qreal width);

    // Whether the breaker knows every character of text.
    static bool knows(QStringView text);

    // A line: where it starts, and how far its break looked: one past the
    // last character whose width decided where it ends, or past the end of
    // the text where that did. An edit before reach may move its end.
    struct Line
    {
        int start = 0;
        int reach = 0;
        friend bool operator==(const Line &, const Line &) = default;
    };

    // Every line of text, which starts a paragraph or a line this breaker
    // found in it, to the paragraph's end. An empty text has one empty line.
    QList<Line> lines(QStringView text) const;

private:
    // Qt's line, wrapping anywhere, from start in width sixty-fourths of a
    // pixel: where the next line starts.
    int filledTo(QStringView text, int start, qint64 width) const;
    // Where the line that starts at start ends, which is where the next one
    // starts, and its reach.
    struct Break
    {
        int start = 0;
        int reach = 0;
    };
    Break breakAfter(QStringView text, int start) const;
    qint64 advances(QStringView text, int start, int end) const;

    static constexpr char16_t first = u' ';
    static constexpr char16_t last = u'~';

    // In sixty-fourths of a pixel, as Qt's layout measures.
    std::array<qint64, last - first + 1> m_advance{};
    std::array<qint64, last - first + 1> m_overhang{};
    qint64 m_leastOverhang = 0;
    qint64 m_width = 0;
};

// The same wrap for a line of Qt's own layout, which Qt ended where the line
// was full: moves its end back to the white space before the run it ends
// in, if the line has any.
void endAfterWhiteSpace(QTextLine &line, const QString &text);

} // namespace quillmark
