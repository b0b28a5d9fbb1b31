// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/textview/textlines.h"

#include "gen/securememory.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillmark {

namespace {

// Text reads left to right, as in the platform's edit control; lines are
// filled to the edge and then moved back to white space.
QTextOption textOption()
{
    // Shared by layOut() and shown(), so that a line drawn from a layout of its own gets the same
    // direction as one in a paragraph laid out whole.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAnywhere);
    return option;
}

// How far below a line the next one starts: Qt lets a negative leading pull
// it up.
qreal stepBelow(const QTextLine &line)
{
    // A positive leading needs no term here, because the callers include it in the line's height.
    // A height of 15 with a leading of -1.5 steps by 15 - 1 = 14.
    return line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0);
}

// The document's own layout lays nothing out: a layout of Qt's would lay
// every paragraph out again at each change. Without any, the document
// reports no changes.
class NoLayout final : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;

    void draw(QPainter *, const PaintContext &) override { }
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override { }
};

} // namespace

// A paragraph of the document: its lines, broken from widths where it is
// printable ASCII, and otherwise laid out whole by Qt.
struct TextLines::Paragraph
{
    // The layout shares the buffer of text, so it has to go first. While it still held a
    // reference, the string would count as shared and its characters would not be wiped.
    ~Paragraph()
    {
        layout.reset();
        wipeUnlessShared(text);
    }

    // The layout decides which of the two forms is in use: layOut() empties lines when it makes
    // one.
    int lineCount() const { return layout ? layout->lineCount() : int(lines.size()); }

    int position = 0;
    // Without the paragraph separator, so position + length is the last place the cursor can stand
    // in the paragraph.
    int length = 0;
    QList<LineBreaker::Line> lines; // positions within the paragraph
    QString text;                   // laid out whole: its text, which the layout shares
    std::unique_ptr<QTextLayout> layout;
    Placing placing; // of the layout, with the text being composed
    // Running totals over the paragraphs before this one, set by placeFrom() and stale until it
    // has run.
    int firstLine = 0;
    qreal top = 0;
    qreal height = 0;
};

// With position 100, preeditAt 5, preeditLength 3 and preeditCursor 2, document position 104 gives
// 4, 105 gives 5 + 2 = 7, and 106 gives 6 + 3 = 9.
int TextLines::Placing::toLayout(int documentPosition) const
{
    const int within = documentPosition - position;
    if (preeditAt < 0 || within < preeditAt)
        return within;
    return within + (within == preeditAt ? preeditCursor : preeditLength);
}

// Positions inside the composed text have no place in the document and fall back to where it is
// inserted. With the same numbers, 7 gives max(5, 4), so 105, and 9 gives 106.
int TextLines::Placing::toDocument(int layoutPosition) const
{
    if (preeditAt < 0 || layoutPosition <= preeditAt)
        return position + layoutPosition;
    return position + std::max(preeditAt, layoutPosition - preeditLength);
}

// The layout holds a single line, hence index 0 within it, while index is that line's number in
// the whole document. m_layout reads m_own, which is declared before it and so is already set.
TextLines::Shown::Shown(std::unique_ptr<QTextLayout> own, QString text, int index, Placing placing, QPointF origin)
    : m_own(std::move(own))
    , m_text(std::move(text))
    , m_layout(m_own.get())
    , m_index(0)
    , m_firstLine(index)
    , m_placing(placing)
    , m_origin(origin)
{
}

// Borrows the paragraph's layout without owning it: the object must not be used once a change to
// the TextLines has replaced or laid out that paragraph again.
TextLines::Shown::Shown(const QTextLayout &paragraph, int index, int firstLine, Placing placing, QPointF origin)
    : m_layout(&paragraph)
    , m_index(index)
    , m_firstLine(firstLine)
    , m_placing(placing)
    , m_origin(origin)
{
}

// Declaring the destructor suppresses the implicit move. m_layout stays right after one, since the
// layout it points to is on the heap and does not move with m_own.
TextLines::Shown::Shown(Shown &&) noexcept = default;

TextLines::Shown::~Shown()
{
    m_own.reset();
    wipeUnlessShared(m_text);
}

TextLines::TextLines(QTextDocument &document)
    : m_document(document)
{
    // The document takes ownership of the layout. Call reset() before asking for lines: until then
    // there is no breaker and m_paragraphs is empty, while count() and height() read its last
    // element.
    document.setDocumentLayout(new NoLayout(&document));
}

// Defined here because Paragraph is incomplete in the header, and destroying the vector of
// unique_ptr needs the whole type.
TextLines::~TextLines() = default;

void TextLines::reset(const QFont &font, qreal width)
{
    m_font = font;
    m_width = width;
    m_breaker.emplace(font, width);
    // One space is measured with its leading included, as layOut() and shown() set up their lines,
    // so that computed heights agree with drawn ones.
    QTextLayout probe(QStringLiteral(" "), font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    m_asciiHeight = line.height();
    m_asciiNaturalHeight = line.naturalTextRect().height();
    m_asciiStep = stepBelow(line);
    // Comes last: breaking needs m_breaker and m_font, and stacking needs m_asciiStep.
    rebuild();
}

// A QTextDocument has at least one block even when empty, so m_paragraphs is not empty afterwards,
// which the callers of back() rely on.
void TextLines::rebuild()
{
    m_paragraphs.clear();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        m_paragraphs.push_back(paragraphOf(block));
    placeFrom(0);
}

// Read without a text cursor: set anywhere, a cursor lays its paragraph out
// to find its horizontal place, a million characters after every edit.
QString TextLines::textBetween(int start, int end) const
{
    // Beyond a few lines, the paragraph's text in one piece.
    constexpr int fewLines = 4096;
    // characterCount() includes the final paragraph separator, so for "abc" it is 4 and last is 3,
    // the end of the text.
    const int last = m_document.characterCount() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    if (end - start > fewLines) {
        const QTextBlock block = m_document.findBlock(start);
        QString paragraph = block.text();
        QString part = paragraph.mid(start - block.position(), end - start);
        // When part covers the whole paragraph it can share this buffer, which must then stay
        // intact for the caller.
        wipeUnlessShared(paragraph);
        return part;
    }
    QString text(end - start, Qt::Uninitialized);
    for (int position = start; position < end; ++position)
        text[position - start] = m_document.characterAt(position);
    return text;
}

std::unique_ptr<TextLines::Paragraph> TextLines::paragraphOf(const QTextBlock &block) const
{
    auto paragraph = std::make_unique<Paragraph>();
    // length() of a block counts its separator, which is left out here. A text the breaker knows
    // is needed just for finding the breaks and is dropped again.
    paragraph->position = block.position();
    paragraph->length = block.length() - 1;
    QString text = block.text();
    if (LineBreaker::knows(text)) {
        paragraph->lines = m_breaker->lines(text);
        wipeUnlessShared(text);
    } else {
        layOut(*paragraph, std::move(text));
    }
    return paragraph;
}

// As Qt's plain text layout lays a paragraph out, each line moved back to
// white space where Qt broke a word.
void TextLines::layOut(Paragraph &paragraph, QString text) const
{
    // Also used on a paragraph that already has lines or a layout. The old layout goes before the
    // old text is wiped, for the same reason as in the destructor.
    paragraph.lines.clear();
    paragraph.layout.reset();
    wipeUnlessShared(paragraph.text);
    paragraph.text = std::move(text);
    paragraph.layout = std::make_unique<QTextLayout>(paragraph.text, m_font);
    paragraph.placing = {paragraph.position};
    QTextLayout &layout = *paragraph.layout;
    layout.setTextOption(textOption());
    layout.setCacheEnabled(true);
    // Shares the paragraph's buffer until insert() below detaches it. The wipe at the end
    // therefore clears a separate copy with the composed text, and leaves the buffer alone if
    // nothing was inserted.
    QString shown = paragraph.text;
    // With nothing being composed, the position is -1 and this is negative. The paragraph's end
    // counts as inside it, so text composed after the last character is shown too.
    const int preeditAt = m_preedit.position - paragraph.position;
    if (preeditAt >= 0 && preeditAt <= paragraph.length && !m_preedit.text.isEmpty()) {
        paragraph.placing = {paragraph.position, preeditAt, int(m_preedit.text.size()), m_preedit.cursor};
        layout.setPreeditArea(preeditAt, m_preedit.text);
        // The input method counts its formats from the start of the composed text, the layout from
        // the start of the paragraph.
        QList<QTextLayout::FormatRange> formats = m_preedit.formats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += preeditAt;
        layout.setFormats(formats);
        shown.insert(preeditAt, m_preedit.text);
    }
    // A width of zero or less means that lines do not wrap.
    const qreal width = m_width > 0 ? m_width : qreal(std::numeric_limits<int>::max());
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        // Line positions count the composed text, so this needs shown and not paragraph.text. It
        // may shorten the line, so it runs before the next createLine(), which continues where
        // this line ends.
        endAfterWhiteSpace(line, shown);
        line.setPosition(QPointF(0, top));
        top += stepBelow(line);
    }
    layout.endLayout();
    wipeUnlessShared(shown);
}

// The lines of an ASCII paragraph from the first whose break looked as far
// as position; those before it stay as they were.
void TextLines::breakFrom(Paragraph &paragraph, int position) const
{
    // A line with reach at or below position looked at unchanged characters alone. With starts 0,
    // 10, 20 and reaches 11, 21, 31, an edit at 10 starts again from 0, and an edit at 11 from 10.
    const auto kept = std::ranges::find_if(paragraph.lines,
                                           [position](const LineBreaker::Line &line) { return line.reach > position; });
    // If no line looked that far, the last one is broken again. Its start is read before erase()
    // removes it; a paragraph has at least one line, so back() and kept - 1 are valid.
    const int start = kept == paragraph.lines.end() ? paragraph.lines.back().start : kept->start;
    paragraph.lines.erase(kept == paragraph.lines.end() ? kept - 1 : kept, paragraph.lines.end());
    // Reads the document as it is after the change, so paragraph.length must already be the new
    // one.
    QString rest = textBetween(paragraph.position + start, paragraph.position + paragraph.length);
    // The breaker counts from the start of rest; adding start makes the positions count from the
    // paragraph again.
    for (LineBreaker::Line line : m_breaker->lines(rest))
        paragraph.lines.append({line.start + start, line.reach + start});
    wipeUnlessShared(rest);
}

void TextLines::update(int from, int removed, int added)
{
    // Whatever was being composed is gone from where it was shown.
    if (std::exchange(m_preedit, {}).position >= 0) {
        rebuild();
        return;
    }
    const int end = m_document.characterCount() - 1;
    // The new character count less the old one, which the last paragraph still records. Going from
    // "abc" to "abcd" gives 5 - 4 = 1.
    const int moved = (end + 1) - (m_paragraphs.back()->position + m_paragraphs.back()->length + 1);
    // A change reported as more or less than the text changed by (a new
    // layout is told the whole text was added) is followed by breaking
    // every paragraph again.
    if (added - removed != moved) {
        rebuild();
        return;
    }
    // m_paragraphs still describes the text before the change, so the old extent is looked up
    // there and the new one in the document. Deleting the separator of "abc", "def" has from 3 and
    // removed 1: paragraphs 0 and 1 are replaced by one block.
    const std::size_t first = paragraphAt(from);
    const std::size_t last = paragraphAt(from + removed);
    const QTextBlock firstBlock = m_document.findBlock(from);
    const QTextBlock lastBlock = m_document.findBlock(std::min(from + added, end));

    Paragraph &edited = *m_paragraphs[first];
    // The quick way needs the change to stay in one paragraph both before and after, and that
    // paragraph and the inserted text to be printable ASCII.
    bool withinOne = first == last && firstBlock == lastBlock && !edited.layout;
    if (withinOne && added > 0) {
        QString inserted = textBetween(from, from + added);
        withinOne = LineBreaker::knows(inserted);
        wipeUnlessShared(inserted);
    }
    if (withinOne) {
        edited.length = firstBlock.length() - 1;
        breakFrom(edited, from - edited.position);
    } else {
        // New paragraphs take their positions from the document, so just those behind them are
        // shifted. Enter pressed inside a paragraph takes one out and puts two in.
        Paragraphs fresh;
        for (QTextBlock block = firstBlock; block.isValid(); block = block.next()) {
            fresh.push_back(paragraphOf(block));
            if (block == lastBlock)
                break;
        }
        const auto replaced = m_paragraphs.begin() + std::ptrdiff_t(first);
        m_paragraphs.erase(replaced, replaced + std::ptrdiff_t(last - first + 1));
        m_paragraphs.insert(m_paragraphs.begin() + std::ptrdiff_t(first), std::make_move_iterator(fresh.begin()),
                            std::make_move_iterator(fresh.end()));
        for (std::size_t i = first + fresh.size(); i < m_paragraphs.size(); ++i)
            m_paragraphs[i]->position += moved;
    }
    for (std::size_t i = first + 1; withinOne && i < m_paragraphs.size(); ++i)
        m_paragraphs[i]->position += moved;
    placeFrom(first);
}

void TextLines::setPreedit(int position, const QString &text, int cursor,
                           const QList<QTextLayout::FormatRange> &formats)
{
    clearPreedit();
    if (text.isEmpty())
        return;
    // Set before layOut(), which reads it to insert the text. The paragraph is laid out whole even
    // if it is printable ASCII.
    m_preedit = {position, text, cursor, formats};
    const std::size_t index = paragraphAt(position);
    Paragraph &paragraph = *m_paragraphs[index];
    layOut(paragraph, m_document.findBlock(paragraph.position).text());
    placeFrom(index);
}

// The paragraph that showed the text being composed goes back to its own
// lines.
void TextLines::clearPreedit()
{
    if (m_preedit.position < 0)
        return;
    const std::size_t index = paragraphAt(m_preedit.position);
    // Emptied before paragraphOf(), which for other than ASCII text goes through layOut() and
    // would show the composed text again.
    m_preedit = {};
    m_paragraphs[index] = paragraphOf(m_document.findBlock(m_paragraphs[index]->position));
    placeFrom(index);
}

// Numbers the lines and stacks the paragraphs from the one at index on.
void TextLines::placeFrom(std::size_t index)
{
    // Relies on the paragraph before index being placed already, so callers pass the first one
    // they changed.
    int line = index > 0 ? m_paragraphs[index - 1]->firstLine + m_paragraphs[index - 1]->lineCount() : 0;
    qreal top = index > 0 ? m_paragraphs[index - 1]->top + m_paragraphs[index - 1]->height : 0;
    for (std::size_t i = index; i < m_paragraphs.size(); ++i) {
        Paragraph &paragraph = *m_paragraphs[i];
        paragraph.firstLine = line;
        paragraph.top = top;
        if (paragraph.layout) {
            const QTextLine last = paragraph.layout->lineAt(paragraph.layout->lineCount() - 1);
            paragraph.height = last.y() + stepBelow(last);
        } else {
            paragraph.height = qreal(paragraph.lines.size()) * m_asciiStep;
        }
        line += paragraph.lineCount();
        top += paragraph.height;
    }
}

std::size_t TextLines::paragraphAt(int position) const
{
    // Finds the first paragraph that starts after position and steps back one. With starts 0, 4,
    // 9, position 6 gives paragraph 1, and 3, the separator, still gives paragraph 0.
    const auto after =
        std::ranges::upper_bound(m_paragraphs, position, {}, [](const auto &paragraph) { return paragraph->position; });
    return std::size_t(std::max<std::ptrdiff_t>(0, after - m_paragraphs.begin() - 1));
}

std::size_t TextLines::paragraphOfLine(int line) const
{
    // Works because a paragraph has at least one line, so firstLine grows strictly from one to the
    // next.
    const auto after =
        std::ranges::upper_bound(m_paragraphs, line, {}, [](const auto &paragraph) { return paragraph->firstLine; });
    return std::size_t(std::max<std::ptrdiff_t>(0, after - m_paragraphs.begin() - 1));
}

int TextLines::count() const
{
    const Paragraph &last = *m_paragraphs.back();
    return last.firstLine + last.lineCount();
}

qreal TextLines::height() const
{
    const Paragraph &last = *m_paragraphs.back();
    return last.top + last.height;
}

TextLines::Line TextLines::line(int index) const
{
    Q_ASSERT(index >= 0 && index < count());
    const Paragraph &paragraph = *m_paragraphs[paragraphOfLine(index)];
    const int within = index - paragraph.firstLine;
    const bool endsParagraph = within + 1 == paragraph.lineCount();
    if (paragraph.layout) {
        const QTextLine line = paragraph.layout->lineAt(within);
        // Composed text takes no room in the document: a line that lies wholly inside it starts
        // and ends at the same position.
        const int start = paragraph.placing.toDocument(line.textStart());
        const int end = paragraph.placing.toDocument(line.textStart() + line.textLength());
        return {start, end, paragraph.top + line.y(), line.height(), line.naturalTextRect().height(), endsParagraph};
    }
    const int start = paragraph.position + paragraph.lines[within].start;
    // A line ends where the next one starts, so the white space at a break belongs to the line
    // before it.
    const int end =
        endsParagraph ? paragraph.position + paragraph.length : paragraph.position + paragraph.lines[within + 1].start;
    return {start, end, paragraph.top + within * m_asciiStep, m_asciiHeight, m_asciiNaturalHeight, endsParagraph};
}

int TextLines::lineAtHeight(qreal y) const
{
    int low = 0;
    int high = count() - 1;
    while (low < high) {
        // Rounded up so that low = middle makes progress: with low 4 and high 5, rounding down
        // would give 4 again and the loop would not end.
        const int middle = (low + high + 1) / 2;
        if (line(middle).top <= y)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int TextLines::lineOf(int position) const
{
    const Paragraph &paragraph = *m_paragraphs[paragraphAt(position)];
    const int within = position - paragraph.position;
    if (paragraph.layout)
        return paragraph.firstLine
            + paragraph.layout->lineForTextPosition(paragraph.placing.toLayout(position)).lineNumber();
    const auto after = std::ranges::upper_bound(paragraph.lines, within, {}, &LineBreaker::Line::start);
    return paragraph.firstLine + int(after - paragraph.lines.begin()) - 1;
}

TextLines::Shown TextLines::shown(int index) const
{
    const Paragraph &paragraph = *m_paragraphs[paragraphOfLine(index)];
    // The origin is the paragraph's top, not the line's, since lines in a whole layout carry their
    // own height within it.
    if (paragraph.layout)
        return Shown(*paragraph.layout, index - paragraph.firstLine, paragraph.firstLine, paragraph.placing,
                     QPointF(0, paragraph.top));
    const Line shownLine = line(index);
    QString text = textBetween(shownLine.start, shownLine.end);
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    layout->setTextOption(textOption());
    layout->beginLayout();
    QTextLine single = layout->createLine();
    single.setLeadingIncluded(true);
    // Takes a count of characters, not a width, so the line cannot break a second time at a
    // different place.
    single.setNumColumns(int(text.size()));
    layout->endLayout();
    // The layout position 0 stands for shownLine.start. The text goes along so that Shown can wipe
    // it once its layout is gone.
    return Shown(std::move(layout), std::move(text), index, {shownLine.start}, QPointF(0, shownLine.top));
}

} // namespace quillmark
