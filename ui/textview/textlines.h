// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/textview/linebreaks.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace quillmark {

// The lines the output box shows its document in, at one width: where each
// line starts and ends, and how high it stands. A paragraph of printable
// ASCII, which is what a password is, is broken from its characters' widths
// (LineBreaker) and only the lines on screen are ever laid out; any other
// paragraph is laid out whole by Qt, as a text box lays it out. Either way
// its lines end where the platform's edit control ends them. Heights are
// those of the document's content, the first line's top at 0. The document
// is given a layout that lays nothing out; pass its changes to update().
class TextLines
{
public:
    explicit TextLines(QTextDocument &document);
    ~TextLines();
    TextLines(const TextLines &) = delete;
    TextLines &operator=(const TextLines &) = delete;

    // Breaks every paragraph again, for a new font or width.
    void reset(const QFont &font, qreal width);
    // Follows a change of the document, as QTextDocument::contentsChange
    // reports it. The text an input method is composing goes with it.
    void update(int from, int removed, int added);
    // Shows the text an input method is composing at position, the cursor
    // at cursor within it, until it is replaced or the document changes;
    // its paragraph is laid out whole, as Qt lays out a text box's.
    void setPreedit(int position, const QString &text, int cursor, const QList<QTextLayout::FormatRange> &formats);

    struct Line
    {
        int start = 0; // document positions; the end is before any
        int end = 0;   // paragraph separator
        qreal top = 0;
        qreal height = 0;
        // The height before Qt rounds it up to whole pixels, by which
        // Qt's plain text box scrolls.
        qreal naturalHeight = 0;
        bool endsParagraph = false;
    };

    int count() const;
    Line line(int index) const;
    qreal height() const;
    // The line at a height, the first above the top and the last below the
    // bottom.
    int lineAtHeight(qreal y) const;
    // The line that shows the cursor at position: at a wrap, the line that
    // starts there; at a paragraph's end, its last line.
    int lineOf(int position) const;

    // Where a layout's text stands in the document: from position, with an
    // input method's text shown inside it at preeditAt, the layout's own
    // position, where the cursor stands preeditCursor into it.
    struct Placing
    {
        int position = 0;
        int preeditAt = -1;
        int preeditLength = 0;
        int preeditCursor = 0;

        int toLayout(int documentPosition) const;
        int toDocument(int layoutPosition) const;
    };

    // A line laid out, to draw it, place the cursor in it or find a point
    // in it: the line, in a layout of the line alone or of its whole
    // paragraph, whose origin is its content position.
    class Shown
    {
    public:
        Shown(std::unique_ptr<QTextLayout> own, QString text, int index, Placing placing, QPointF origin);
        Shown(const QTextLayout &paragraph, int index, int firstLine, Placing placing, QPointF origin);
        Shown(Shown &&) noexcept;
        ~Shown();

        const QTextLayout &layout() const { return *m_layout; }
        QTextLine line() const { return m_layout->lineAt(m_index); }
        const Placing &placing() const { return m_placing; }
        QPointF origin() const { return m_origin; }
        // Whether the layout holds its paragraph's other lines too, and the
        // first and last of the lines it holds.
        bool wholeParagraph() const { return !m_own; }
        int firstLine() const { return m_firstLine; }
        int lastLine() const { return m_firstLine + m_layout->lineCount() - 1; }

    private:
        std::unique_ptr<QTextLayout> m_own;
        QString m_text;
        const QTextLayout *m_layout;
        int m_index;
        int m_firstLine;
        Placing m_placing;
        QPointF m_origin;
    };
    Shown shown(int index) const;

private:
    struct Paragraph;
    using Paragraphs = std::vector<std::unique_ptr<Paragraph>>;

    std::unique_ptr<Paragraph> paragraphOf(const QTextBlock &block) const;
    void breakFrom(Paragraph &paragraph, int position) const;
    void layOut(Paragraph &paragraph, QString text) const;
    void clearPreedit();
    void rebuild();
    void placeFrom(std::size_t index);
    std::size_t paragraphAt(int position) const;
    std::size_t paragraphOfLine(int line) const;
    // The document's characters from start to end, within one paragraph.
    QString textBetween(int start, int end) const;

    QTextDocument &m_document;
    QFont m_font;
    qreal m_width = 0;
    std::optional<LineBreaker> m_breaker;
    // Every line of printable ASCII in the font stands as high as this, and
    // the next one starts this far below it.
    qreal m_asciiHeight = 0;
    qreal m_asciiNaturalHeight = 0;
    qreal m_asciiStep = 0;
    Paragraphs m_paragraphs;
    struct Preedit
    {
        int position = -1;
        QString text;
        int cursor = 0;
        QList<QTextLayout::FormatRange> formats;
    };
    Preedit m_preedit;
};

} // namespace quillmark
