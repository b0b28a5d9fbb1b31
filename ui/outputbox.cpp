// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/outputbox.h"

#include "gen/securememory.h"
#include "ui/a11y/outputboxaccessible.h"
#include "ui/secretcopy.h"
#include "ui/whitespaceruns.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace quillmark {

namespace {

// A password is read character by character, but shaping would draw "fi" or
// "ffl" as one ligature and kern "To" or "AV" together; so the box draws
// every character on its own, as the platform's edit control does.
QFont unshaped(QFont font)
{
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The text a key types into the box, or nothing for keys that move the
// cursor, delete or run shortcuts: Qt's text control's own test, on the
// modifiers as the event has them (the keypad's among them). Return and
// Enter type a line break, one character, alone or with Shift.
QString typedText(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::InsertParagraphSeparator) || event.matches(QKeySequence::InsertLineSeparator))
        return QStringLiteral("\n");
    const QString text = event.text();
    if (text.isEmpty())
        return {};
    const QChar first = text.front();
    // Joiners and direction marks are typed with Ctrl+Shift on some systems.
    if (first.category() == QChar::Other_Format)
        return text;
    // Ctrl and Ctrl+Shift run shortcuts; Ctrl+Alt is AltGr and types.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return {};
    const bool wholeSurrogatePair = first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
    const bool types =
        first.isPrint() || first.category() == QChar::Other_PrivateUse || wholeSurrogatePair || first == u'\t';
    return types ? text : QString();
}

// The keys that move, select or delete by words, and what each does by runs.
struct RunKey
{
    QKeySequence::StandardKey key;
    bool forward;
    QTextCursor::MoveMode mode;
    bool deletes;
};

constexpr RunKey runKeys[] = {
    {QKeySequence::MoveToNextWord, true, QTextCursor::MoveAnchor, false},
    {QKeySequence::MoveToPreviousWord, false, QTextCursor::MoveAnchor, false},
    {QKeySequence::SelectNextWord, true, QTextCursor::KeepAnchor, false},
    {QKeySequence::SelectPreviousWord, false, QTextCursor::KeepAnchor, false},
    {QKeySequence::DeleteEndOfWord, true, QTextCursor::KeepAnchor, true},
    {QKeySequence::DeleteStartOfWord, false, QTextCursor::KeepAnchor, true},
};

// The keys that move the cursor, as Qt's text boxes take them.
enum class Move { Left, Right, Up, Down, LineStart, LineEnd, BlockStart, BlockEnd, Start, End, PageUp, PageDown };

struct MoveKey
{
    QKeySequence::StandardKey key;
    Move move;
    QTextCursor::MoveMode mode;
};

constexpr MoveKey moveKeys[] = {
    {QKeySequence::MoveToNextChar, Move::Right, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousChar, Move::Left, QTextCursor::MoveAnchor},
    {QKeySequence::SelectNextChar, Move::Right, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousChar, Move::Left, QTextCursor::KeepAnchor},
    {QKeySequence::MoveToNextLine, Move::Down, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousLine, Move::Up, QTextCursor::MoveAnchor},
    {QKeySequence::SelectNextLine, Move::Down, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousLine, Move::Up, QTextCursor::KeepAnchor},
    {QKeySequence::MoveToStartOfLine, Move::LineStart, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfLine, Move::LineEnd, QTextCursor::MoveAnchor},
    {QKeySequence::SelectStartOfLine, Move::LineStart, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfLine, Move::LineEnd, QTextCursor::KeepAnchor},
    {QKeySequence::MoveToStartOfBlock, Move::BlockStart, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfBlock, Move::BlockEnd, QTextCursor::MoveAnchor},
    {QKeySequence::SelectStartOfBlock, Move::BlockStart, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfBlock, Move::BlockEnd, QTextCursor::KeepAnchor},
    {QKeySequence::MoveToStartOfDocument, Move::Start, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfDocument, Move::End, QTextCursor::MoveAnchor},
    {QKeySequence::SelectStartOfDocument, Move::Start, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfDocument, Move::End, QTextCursor::KeepAnchor},
    {QKeySequence::MoveToPreviousPage, Move::PageUp, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToNextPage, Move::PageDown, QTextCursor::MoveAnchor},
    {QKeySequence::SelectPreviousPage, Move::PageUp, QTextCursor::KeepAnchor},
    {QKeySequence::SelectNextPage, Move::PageDown, QTextCursor::KeepAnchor},
};

// Qt's text cursor finds its horizontal place after every move and edit by
// analysing its whole paragraph, a million characters at every key; inside
// an edit block it leaves that undone, and the box keeps the place itself
// (OutputBox::m_verticalX). So the box's own moves and deletions are made in
// one. Typing and pasting stay out of them, where Qt's undo joins what is
// typed one after another; the box takes no typing past its input limit.
template <typename Change>
void unmeasured(QTextCursor &cursor, Change &&change)
{
    cursor.beginEditBlock();
    change();
    cursor.endEditBlock();
}

// The keys a text box takes before the window's shortcuts, as Qt's text
// boxes take them: what types without a modifier but Shift or the keypad's,
// the keys that edit or move, and the common editing shortcuts.
bool isTextBoxKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier) {
        constexpr Qt::Key editingKeys[] = {Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Delete, Qt::Key_Home,
                                           Qt::Key_End,    Qt::Key_Backspace, Qt::Key_Left,   Qt::Key_Right,
                                           Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Tab};
        return event.key() < Qt::Key_Escape || std::ranges::find(editingKeys, event.key()) != std::end(editingKeys);
    }
    constexpr QKeySequence::StandardKey shortcuts[] = {
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Redo,
        QKeySequence::Undo,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::SelectAll,
    };
    return std::ranges::any_of(shortcuts, [&event](QKeySequence::StandardKey key) { return event.matches(key); });
}

// The box's copy of a selection: the secret copy of the selected text, as
// the document's plain text has it, or, where memory runs out, an empty
// offer that holds nothing.
std::unique_ptr<QMimeData> copyOf(const QTextCursor &selection)
{
    try {
        // selectedText() marks line breaks with Unicode separators and keeps
        // no-break spaces; the copy has them as the document's plain text
        // does.
        QString text = selection.selectedText();
        for (QChar &character : text) {
            if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
                character = u'\n';
            else if (character == QChar::Nbsp)
                character = u' ';
        }
        return secretCopy(std::move(text));
    } catch (const std::bad_alloc &) {
        return std::make_unique<QMimeData>();
    }
}

// Puts the box's copy of selection on the clipboard or the primary
// selection; false where it holds none of the text (memory ran out, or the
// platform has no such selection).
bool putOnClipboard(const QTextCursor &selection, QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return false;
    std::unique_ptr<QMimeData> copy = copyOf(selection);
    const bool copied = isSecretCopy(copy.get());
    clipboard->setMimeData(copy.release(), mode);
    return copied;
}

} // namespace

OutputBox::OutputBox(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(new QTextDocument(this))
    , m_cursor(m_document)
    , m_lines(*m_document)
{
    setFont(unshaped(font()));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // A password is no word to learn, complete or capitalise.
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Readers hear of a change before the box shows it, as from Qt's boxes.
    reportToReaders(*this);
    connect(m_document, &QTextDocument::contentsChange, this, &OutputBox::documentChanged);
    connect(m_document, &QTextDocument::contentsChanged, this, &OutputBox::textChanged);
    relayOut();
}

OutputBox::~OutputBox() = default;

void OutputBox::showPassword(QStringView password)
{
    QString text = password.toString();
    setPlainText(text);
    wipeUnlessShared(text);
}

QString OutputBox::toPlainText() const
{
    return m_document->toPlainText();
}

void OutputBox::setPlainText(const QString &text)
{
    m_document->setUndoRedoEnabled(false);
    m_document->setPlainText(text);
    m_document->setUndoRedoEnabled(true);
    m_cursor = QTextCursor(m_document);
    m_doubleClickedRun = QTextCursor();
    m_verticalX = -1;
    setTopLine(0);
    m_scrollRest = 0;
    cursorChanged();
}

void OutputBox::insertPlainText(const QString &text)
{
    m_cursor.insertText(text);
    cursorChanged();
}

void OutputBox::clear()
{
    setPlainText(QString());
}

void OutputBox::setTextCursor(const QTextCursor &cursor)
{
    m_cursor = cursor;
    m_verticalX = -1;
    cursorChanged();
}

void OutputBox::cursorChanged()
{
    signalCursorMoves();
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
}

void OutputBox::signalCursorMoves()
{
    const Place before = std::exchange(m_place, place());
    if (m_place.position != before.position || m_place.anchor != before.anchor)
        emit cursorPositionChanged();
    const bool selected = m_place.position != m_place.anchor || before.position != before.anchor;
    if (selected && std::minmax(m_place.position, m_place.anchor) != std::minmax(before.position, before.anchor))
        emit selectionChanged();
}

// The document's changes.

void OutputBox::documentChanged(int from, int removed, int added)
{
    m_lines.update(from, removed, added);
    updateScrollRange();
    // An edit anywhere may move the cursor; the box scrolls to the cursor
    // only for its own moves and edits.
    signalCursorMoves();
    viewport()->update();
}

void OutputBox::relayOut()
{
    const qreal margin = m_document->documentMargin();
    m_lines.reset(font(), viewport()->width() - 2 * margin);
    updateScrollRange();
    viewport()->update();
}

void OutputBox::updateScrollRange()
{
    // The top line first, for the text may now end above it.
    m_topLine = std::min(m_topLine, highestTopLine());
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setRange(0, highestTopLine());
    bar->setPageStep(std::max(1, lastFullyVisibleLine() - m_topLine + 1));
    bar->setSingleStep(1);
    bar->setValue(m_topLine);
}

void OutputBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayOut();
}

void OutputBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The box's font stays unshaped whatever font it is given.
        if (!(font().styleStrategy() & QFont::PreferNoShaping))
            setFont(unshaped(font()));
        else
            relayOut();
    }
}

// Geometry, as in Qt's plain text box. The first line stands below the
// document's margin. Scrolled, the top line stands where the line above it
// ends as Qt measures it (before it rounds heights up), or where its
// paragraph starts; and the box moves by whole pixels, keeping the rest for
// the next scroll, so where the lines stand depends on how it got there.

qreal OutputBox::contentTop(int topLine) const
{
    if (topLine == 0)
        return -m_document->documentMargin();
    const TextLines::Line above = m_lines.line(topLine - 1);
    return above.endsParagraph ? m_lines.line(topLine).top : above.top + above.naturalHeight;
}

qreal OutputBox::topOffset() const
{
    return -(contentTop(m_topLine) + m_scrollRest);
}

// The cursor position nearest a point of the viewport, in the line at its
// height; or the character the point is on, the line's last past its end.
int OutputBox::positionAt(QPointF point, QTextLine::CursorPosition at) const
{
    const qreal margin = m_document->documentMargin();
    const int index = m_lines.lineAtHeight(point.y() - topOffset());
    const TextLines::Shown shown = m_lines.shown(index);
    const TextLines::Line line = m_lines.line(index);
    const int within = shown.line().xToCursor(point.x() - margin - shown.origin().x(), at);
    const int last = at == QTextLine::CursorOnCharacter ? std::max(line.start, line.end - 1) : line.end;
    return std::clamp(shown.placing().toDocument(within), line.start, last);
}

QTextCursor OutputBox::cursorForPosition(const QPoint &point) const
{
    QTextCursor cursor(m_document);
    cursor.setPosition(positionAt(point));
    return cursor;
}

QRect OutputBox::cursorRect(const QTextCursor &cursor) const
{
    const int index = m_lines.lineOf(cursor.position());
    const TextLines::Shown shown = m_lines.shown(index);
    const QTextLine line = shown.line();
    const qreal x = line.cursorToX(shown.placing().toLayout(cursor.position()));
    const qreal margin = m_document->documentMargin();
    const QRectF rect(margin + shown.origin().x() + x, m_lines.line(index).top + topOffset(), 1, line.height());
    return rect.toRect();
}

QRect OutputBox::characterRect(int position) const
{
    const int index = m_lines.lineOf(position);
    const TextLines::Line line = m_lines.line(index);
    if (position >= line.end)
        return {};
    const TextLines::Shown shown = m_lines.shown(index);
    const QTextLine laidOut = shown.line();
    const qreal margin = m_document->documentMargin();
    const qreal left = laidOut.cursorToX(shown.placing().toLayout(position));
    const qreal right = laidOut.cursorToX(shown.placing().toLayout(position + 1));
    return QRectF(margin + shown.origin().x() + std::min(left, right), line.top + topOffset(), std::abs(right - left),
                  line.height)
        .toRect();
}

OutputBox::LineBounds OutputBox::lineBounds(int position) const
{
    const TextLines::Line line = m_lines.line(m_lines.lineOf(position));
    return {line.start, line.end};
}

int OutputBox::lastFullyVisibleLine() const
{
    const qreal bottom = viewport()->height() - topOffset();
    int index = m_lines.lineAtHeight(bottom);
    const TextLines::Line line = m_lines.line(index);
    if (line.top + line.height > bottom && index > m_topLine)
        --index;
    return index;
}

// The top line where the last line is in view: as many lines as fit above
// the box's bottom, the margin below the last line included.
int OutputBox::highestTopLine() const
{
    const qreal margin = m_document->documentMargin();
    const qreal visible = viewport()->height() - margin - 1;
    const qreal end = m_lines.height() + margin;
    int top = m_lines.count() - 1;
    while (top > 0 && end - m_lines.line(top - 1).top <= visible)
        --top;
    return top;
}

void OutputBox::setTopLine(int line)
{
    verticalScrollBar()->setValue(std::clamp(line, 0, highestTopLine()));
}

void OutputBox::scrollContentsBy(int, int)
{
    const qreal before = contentTop(m_topLine) + m_scrollRest;
    m_topLine = verticalScrollBar()->value();
    const qreal moved = before - contentTop(m_topLine);
    m_scrollRest = moved - int(moved);
    if (int(moved) == 0)
        m_scrollRest = 0;
    viewport()->update();
}

// As Qt's plain text box scrolls: a line that reaches the viewport's bottom
// is brought up to the top line where it ends a margin above the bottom; a
// line above the top line becomes the top line.
void OutputBox::ensureVisible(int position)
{
    const int index = m_lines.lineOf(position);
    const TextLines::Line line = m_lines.line(index);
    const qreal margin = m_document->documentMargin();
    const qreal height = viewport()->height();
    const qreal bottom = line.top + line.naturalHeight;
    const qreal visibleTop = -topOffset();
    if (bottom >= visibleTop + height) {
        int top = std::max(m_topLine, m_lines.lineAtHeight(bottom + margin - height));
        while (top < index && bottom + margin - m_lines.line(top).top > height)
            ++top;
        setTopLine(top);
    } else if (line.top < visibleTop) {
        setTopLine(index);
    }
}

// Painting.

bool OutputBox::showsCursor() const
{
    return m_cursorOn && hasFocus();
}

void OutputBox::restartBlink()
{
    m_cursorOn = true;
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && interval > 0)
        m_blink.start(interval, this);
    else
        m_blink.stop();
}

// A line's text, and its selection in the selection's colours. A whole
// paragraph's layout draws the selection as it stands. A line's own layout
// is, as far as Qt's drawing goes, the last line of its paragraph, whose
// end can be selected too; so the selection is held to what the line of the
// whole paragraph would show: only the paragraph's last line has an end to
// select, and a line the selection covers from before its start to its end
// is filled across its text's rectangle, as Qt fills such a line.
void OutputBox::drawLine(QPainter &painter, const TextLines::Shown &shown, const TextLines::Line &line, QPointF origin,
                         const QRectF &clip) const
{
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextLayout::FormatRange range;
    range.start = shown.placing().toLayout(m_cursor.selectionStart());
    int end = shown.placing().toLayout(m_cursor.selectionEnd());
    range.format.setBackground(palette().brush(group, QPalette::Highlight));
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    if (!shown.wholeParagraph() && line.endsParagraph) {
        range.start = std::max(range.start, -1);
        end = std::min(end, line.end - line.start + 1);
    } else if (!shown.wholeParagraph()) {
        const int length = line.end - line.start;
        if (range.start < 0 && end >= length) {
            QRectF filled = shown.line().naturalTextRect().translated(origin);
            filled.setBottom(std::ceil(filled.bottom()));
            painter.fillRect(filled.intersected(clip), range.format.background());
            range.format.clearBackground();
        }
        range.start = std::max(range.start, 0);
        end = std::min(end, length);
    }
    range.length = end - range.start;
    const bool selected = m_cursor.hasSelection() && range.length > 0;
    shown.layout().draw(&painter, origin, selected ? QList{range} : QList<QTextLayout::FormatRange>{}, clip);
}

void OutputBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setPen(palette().text().color());
    const QRectF clip = event->rect();
    const qreal margin = m_document->documentMargin();
    const int cursorLine = m_lines.lineOf(m_cursor.position());
    const int dropLine = m_dropPosition >= 0 ? m_lines.lineOf(m_dropPosition) : -1;
    // The line above the top one may reach into the viewport's first pixels.
    for (int index = std::max(0, m_topLine - 1); index < m_lines.count(); ++index) {
        const TextLines::Line line = m_lines.line(index);
        if (line.top + topOffset() > clip.bottom())
            break;
        const TextLines::Shown shown = m_lines.shown(index);
        const QPointF origin = shown.origin() + QPointF(margin, topOffset());
        drawLine(painter, shown, line, origin, clip);
        const auto holds = [&shown](int lineIndex) {
            return lineIndex >= shown.firstLine() && lineIndex <= shown.lastLine();
        };
        if (showsCursor() && holds(cursorLine))
            shown.layout().drawCursor(&painter, origin, shown.placing().toLayout(m_cursor.position()), 1);
        if (holds(dropLine))
            shown.layout().drawCursor(&painter, origin, shown.placing().toLayout(m_dropPosition), 1);
        // A paragraph laid out whole is drawn at once.
        index = shown.lastLine();
    }
}

// Cursor moves.

void OutputBox::moveCursor(int position, QTextCursor::MoveMode mode, bool keepsX)
{
    unmeasured(m_cursor, [&] { m_cursor.setPosition(position, mode); });
    if (!keepsX)
        m_verticalX = -1;
    cursorChanged();
    offerSelectionAsPrimary();
}

// The position as many lines below (or above, for fewer than 0) as lines,
// where the cursor stands across; where there is no such line, position.
int OutputBox::positionAcrossLines(int position, int lines) const
{
    const int to = m_lines.lineOf(position) + lines;
    if (to < 0 || to >= m_lines.count())
        return position;
    const TextLines::Shown shown = m_lines.shown(to);
    const TextLines::Line line = m_lines.line(to);
    const int within = shown.line().xToCursor(m_verticalX);
    return std::clamp(shown.placing().toDocument(within), line.start, line.end);
}

void OutputBox::pageUpDown(int direction, QTextCursor::MoveMode mode)
{
    const int cursorLine = m_lines.lineOf(m_cursor.position());
    const int rows = std::max(1, lastFullyVisibleLine() - m_topLine + (direction > 0 ? 1 : 0));
    const int lines = direction * rows;
    setTopLine(m_topLine + lines);
    if (m_verticalX < 0)
        m_verticalX = cursorRect().left() - m_document->documentMargin();
    const bool beyond = cursorLine + lines < 0 || cursorLine + lines >= m_lines.count();
    const int target = beyond ? std::clamp(cursorLine + lines, 0, m_lines.count() - 1) - cursorLine : lines;
    moveCursor(positionAcrossLines(m_cursor.position(), target), mode, true);
}

bool OutputBox::navigate(const QKeyEvent &event)
{
    const auto found =
        std::ranges::find_if(moveKeys, [&event](const MoveKey &move) { return event.matches(move.key); });
    if (found == std::end(moveKeys))
        return false;
    const int position = m_cursor.position();
    const int end = m_document->characterCount() - 1;
    const QTextBlock block = m_document->findBlock(position);
    const LineBounds line = lineBounds(position);
    switch (found->move) {
    case Move::Left:
    case Move::Right: {
        const bool right = found->move == Move::Right;
        // Without Shift the cursor leaves a selection at its edge.
        if (found->mode == QTextCursor::MoveAnchor && m_cursor.hasSelection()) {
            moveCursor(right ? m_cursor.selectionEnd() : m_cursor.selectionStart(), QTextCursor::MoveAnchor);
            break;
        }
        moveCursor(stepFrom(position, right), found->mode);
        break;
    }
    case Move::Up:
    case Move::Down: {
        const int lines = found->move == Move::Down ? 1 : -1;
        const int index = m_lines.lineOf(position);
        if (found->mode == QTextCursor::KeepAnchor && (index + lines < 0 || index + lines >= m_lines.count())) {
            moveCursor(lines > 0 ? end : 0, found->mode);
            break;
        }
        if (m_verticalX < 0)
            m_verticalX = cursorRect().left() - m_document->documentMargin();
        moveCursor(positionAcrossLines(position, lines), found->mode, true);
        break;
    }
    case Move::LineStart:
        moveCursor(line.start, found->mode);
        break;
    case Move::LineEnd: {
        // A wrapped line ends before the white space it broke after.
        const bool wrapped = line.end < block.position() + block.length() - 1;
        const bool space = wrapped && line.end > line.start && m_document->characterAt(line.end - 1).isSpace();
        moveCursor(space ? line.end - 1 : line.end, found->mode);
        break;
    }
    case Move::BlockStart:
        moveCursor(block.position(), found->mode);
        break;
    case Move::BlockEnd:
        moveCursor(block.position() + block.length() - 1, found->mode);
        break;
    case Move::Start:
        moveCursor(0, found->mode);
        break;
    case Move::End:
        moveCursor(end, found->mode);
        break;
    case Move::PageUp:
        pageUpDown(-1, found->mode);
        break;
    case Move::PageDown:
        pageUpDown(1, found->mode);
        break;
    }
    return true;
}

// Edits.

QTextCursor OutputBox::range(int start, int end) const
{
    const int count = m_document->characterCount() - 1;
    QTextCursor cursor(m_document);
    unmeasured(cursor, [&] {
        cursor.setPosition(std::clamp(start, 0, count));
        cursor.setPosition(end == -1 ? count : std::clamp(end, 0, count), QTextCursor::KeepAnchor);
    });
    return cursor;
}

bool OutputBox::copyRange(int start, int end)
{
    const QTextCursor selection = range(start, end);
    return selection.hasSelection() && putOnClipboard(selection, QClipboard::Clipboard);
}

bool OutputBox::cutRange(int start, int end)
{
    QTextCursor selection = range(start, end);
    if (!selection.hasSelection() || !putOnClipboard(selection, QClipboard::Clipboard))
        return false;
    selection.removeSelectedText();
    return true;
}

void OutputBox::copy()
{
    if (m_cursor.hasSelection())
        putOnClipboard(m_cursor, QClipboard::Clipboard);
}

// Cuts only what it could copy: where memory runs out the text stays.
void OutputBox::cut()
{
    if (!m_cursor.hasSelection() || !putOnClipboard(m_cursor, QClipboard::Clipboard))
        return;
    unmeasured(m_cursor, [this] { m_cursor.removeSelectedText(); });
    cursorChanged();
}

void OutputBox::paste()
{
    if (const QMimeData *source = QGuiApplication::clipboard()->mimeData(); source && canInsertFromMimeData(source))
        insertFromMimeData(source);
}

void OutputBox::selectAll()
{
    unmeasured(m_cursor, [this] { m_cursor.select(QTextCursor::Document); });
    cursorChanged();
    offerSelectionAsPrimary();
}

void OutputBox::undo()
{
    m_document->undo(&m_cursor);
    cursorChanged();
}

void OutputBox::redo()
{
    m_document->redo(&m_cursor);
    cursorChanged();
}

// A password's characters are each one cursor position, which Qt's cursor
// would find by analysing the whole paragraph; any other text steps as Qt's
// cursor steps it, by whole characters.
int OutputBox::stepFrom(int position, bool forward) const
{
    const int end = m_document->characterCount() - 1;
    const auto single = [this, end](int at) {
        const char16_t character = m_document->characterAt(at).unicode();
        return at >= end || (character >= u' ' && character <= u'~') || character == QChar::ParagraphSeparator;
    };
    if (forward ? single(position) && single(position + 1) : position > 0 && single(position - 1))
        return std::clamp(position + (forward ? 1 : -1), 0, end);
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    cursor.movePosition(forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter);
    return cursor.position();
}

// BackSpace and Delete, as Qt's cursor deletes: the selection, or one
// character before or after the cursor. A deletion next to the one before,
// where that left the cursor, is undone with it, as Qt's undo joins them.
void OutputBox::deleteCharacter(bool forward)
{
    const int position = m_cursor.position();
    const bool continues = !m_cursor.hasSelection() && m_lastDeletion.position == position
        && m_lastDeletion.revision == m_document->revision();
    if (continues)
        m_cursor.joinPreviousEditBlock();
    else
        m_cursor.beginEditBlock();
    if (m_cursor.hasSelection()) {
        m_cursor.removeSelectedText();
    } else if (forward) {
        // The anchor goes ahead, and the cursor stays where it stands.
        m_cursor.setPosition(stepFrom(position, true));
        m_cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_cursor.removeSelectedText();
    } else {
        m_cursor.deletePreviousChar();
    }
    m_cursor.endEditBlock();
    m_lastDeletion = {m_cursor.position(), m_document->revision()};
    cursorChanged();
}

void OutputBox::typeText(const QString &text)
{
    const QString fitted = fitInput(text, selectedLength());
    if (fitted.isEmpty())
        return;
    if (fitted == u"\n")
        m_cursor.insertBlock();
    else
        m_cursor.insertText(fitted);
    cursorChanged();
}

bool OutputBox::edit(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Undo)) {
        undo();
    } else if (event.matches(QKeySequence::Redo)) {
        redo();
    } else if (event.matches(QKeySequence::Cut)) {
        cut();
    } else if (event.matches(QKeySequence::Paste)) {
        paste();
    } else if (event.key() == Qt::Key_Backspace
               && !(event.modifiers() & ~(Qt::ShiftModifier | Qt::GroupSwitchModifier))) {
        deleteCharacter(false);
    } else if (event.matches(QKeySequence::Delete)) {
        deleteCharacter(true);
    } else if (event.matches(QKeySequence::DeleteEndOfLine)) {
        const QTextBlock block = m_cursor.block();
        unmeasured(m_cursor, [&] {
            m_cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            m_cursor.removeSelectedText();
        });
        cursorChanged();
    } else if (const QString typed = typedText(event); !typed.isEmpty()) {
        typeText(typed == u"\n" && event.matches(QKeySequence::InsertLineSeparator) ? QString(QChar::LineSeparator)
                                                                                    : typed);
    } else {
        return false;
    }
    return true;
}

void OutputBox::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (moveByRuns(*event) || navigate(*event))
        return;
    if (!edit(*event)) {
        event->ignore();
        return;
    }
    offerSelectionAsPrimary();
}

bool OutputBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isTextBoxKey(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// Selection by runs.

bool OutputBox::moveByRuns(const QKeyEvent &event)
{
    const auto found = std::ranges::find_if(runKeys, [&event](const RunKey &run) { return event.matches(run.key); });
    if (found == std::end(runKeys))
        return false;
    unmeasured(m_cursor, [&] {
        if (!(found->deletes && m_cursor.hasSelection())) {
            const int from = m_cursor.position();
            const int to = found->forward ? nextRunStart(*m_document, from) : previousRunStart(*m_document, from);
            m_cursor.setPosition(to, found->mode);
        }
        if (found->deletes)
            m_cursor.removeSelectedText();
    });
    m_verticalX = -1;
    cursorChanged();
    offerSelectionAsPrimary();
    return true;
}

void OutputBox::select(int anchor, int position)
{
    unmeasured(m_cursor, [&] {
        m_cursor.setPosition(anchor);
        m_cursor.setPosition(position, QTextCursor::KeepAnchor);
    });
    m_verticalX = -1;
    cursorChanged();
}

void OutputBox::extendDoubleClickedRun(int position)
{
    const TextRun anchor{m_doubleClickedRun.selectionStart(), m_doubleClickedRun.selectionEnd()};
    const RunSelection extended = extendByRuns(*m_document, anchor, position);
    select(extended.anchor, extended.position);
}

void OutputBox::offerSelectionAsPrimary() const
{
    if (m_cursor.hasSelection())
        putOnClipboard(m_cursor, QClipboard::Selection);
}

// The mouse.

void OutputBox::mousePressEvent(QMouseEvent *event)
{
    // A click ends what the input method is composing, as it stands.
    if (m_composing)
        QGuiApplication::inputMethod()->commit();
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    const int position = positionAt(point);
    m_pressPoint = point;
    m_pointer = point;
    if (m_tripleClick.isActive()
        && (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        // A third click selects the paragraph, its line break included.
        m_tripleClick.stop();
        const QTextBlock block = m_document->findBlock(position);
        select(block.position(), std::min(block.position() + block.length(), m_document->characterCount() - 1));
        m_doubleClickedRun = QTextCursor();
        m_selecting = false;
        return;
    }
    const bool extends = event->modifiers() & Qt::ShiftModifier;
    m_pressMayDrag = !extends && m_cursor.hasSelection() && position >= m_cursor.selectionStart()
        && position < m_cursor.selectionEnd();
    if (m_pressMayDrag)
        return;
    m_selecting = true;
    if (extends && m_doubleClickedRun.hasSelection()) {
        extendDoubleClickedRun(position);
    } else {
        m_doubleClickedRun = QTextCursor();
        moveCursor(position, extends ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    }
}

void OutputBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_pointer = event->position().toPoint();
    if (m_pressMayDrag) {
        if ((m_pointer - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
            startDrag();
        return;
    }
    if (!m_selecting)
        return;
    const bool outside = m_pointer.y() < 0 || m_pointer.y() > viewport()->height();
    if (outside && !m_autoScroll.isActive())
        m_autoScroll.start(100, this);
    else if (!outside)
        m_autoScroll.stop();
    const int position = positionAt(m_pointer);
    if (m_doubleClickedRun.hasSelection())
        extendDoubleClickedRun(position);
    else
        moveCursor(position, QTextCursor::KeepAnchor);
}

void OutputBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_autoScroll.stop();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pressMayDrag) {
        // A click on the selection that dragged nothing puts the cursor there.
        m_pressMayDrag = false;
        m_doubleClickedRun = QTextCursor();
        moveCursor(positionAt(point), QTextCursor::MoveAnchor);
    }
    m_selecting = false;
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        const QMimeData *selection = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        if (selection && canInsertFromMimeData(selection)) {
            moveCursor(positionAt(point), QTextCursor::MoveAnchor);
            insertFromMimeData(selection);
        }
        return;
    }
    if (event->button() == Qt::LeftButton)
        offerSelectionAsPrimary();
}

void OutputBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressMayDrag = false;
    m_selecting = true;
    m_doubleClickPoint = event->position().toPoint();
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
    const TextRun run = runAt(*m_document, positionAt(event->position(), QTextLine::CursorOnCharacter));
    select(run.start, run.end);
    m_doubleClickedRun = m_cursor;
    offerSelectionAsPrimary();
}

// Past the box's edge with the button down, the selection follows the
// pointer a line at a time.
void OutputBox::autoScroll()
{
    const int lines = m_pointer.y() < 0 ? -1 : 1;
    setTopLine(m_topLine + lines);
    const int position = positionAt(m_pointer);
    if (m_doubleClickedRun.hasSelection())
        extendDoubleClickedRun(position);
    else
        moveCursor(position, QTextCursor::KeepAnchor);
}

void OutputBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        // Most styles hide the caret while text is selected, from its first
        // blink on, as Qt's text boxes do.
        const bool blinksOverSelection = style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, this);
        m_cursorOn = !m_cursorOn && (blinksOverSelection || !m_cursor.hasSelection());
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == m_autoScroll.timerId()) {
        autoScroll();
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// Drag and drop. A drag of the selection moves it where it is dropped in
// the box, and copies it anywhere else, or moves it where the target takes
// it so; a drop puts the text where the pointer is.

void OutputBox::startDrag()
{
    m_pressMayDrag = false;
    // A child of the viewport, where Qt's text boxes make theirs.
    auto *drag = new QDrag(viewport());
    drag->setMimeData(createMimeDataFromSelection());
    const QTextCursor dragged = m_cursor;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (action == Qt::MoveAction && drag->target() != viewport()) {
        QTextCursor moved = dragged;
        moved.removeSelectedText();
        viewport()->update();
    }
}

void OutputBox::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void OutputBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dropPosition = positionAt(event->position());
    event->acceptProposedAction();
    viewport()->update();
}

void OutputBox::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropPosition = -1;
    viewport()->update();
}

void OutputBox::dropEvent(QDropEvent *event)
{
    m_dropPosition = -1;
    if (!canInsertFromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    QTextCursor insertion(m_document);
    insertion.setPosition(positionAt(event->position()));
    insertion.beginEditBlock();
    const bool movesOwn = event->source() == viewport() && event->dropAction() == Qt::MoveAction;
    if (movesOwn)
        m_cursor.removeSelectedText();
    m_cursor = insertion;
    insertFromMimeData(event->mimeData());
    insertion.endEditBlock();
    event->acceptProposedAction();
    cursorChanged();
}

// The clipboard.

QMimeData *OutputBox::createMimeDataFromSelection() const
{
    return copyOf(m_cursor).release();
}

bool OutputBox::canInsertFromMimeData(const QMimeData *source) const
{
    return roomForInput(selectedLength()) > 0 && source && source->hasText();
}

void OutputBox::insertFromMimeData(const QMimeData *source)
{
    QString text = fitInput(source->text(), selectedLength());
    m_cursor.insertText(text);
    wipeUnlessShared(text);
    cursorChanged();
}

QMenu *OutputBox::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [this, menu](const char *name, const char *text, QKeySequence::StandardKey key, bool enabled,
                                  auto slot) {
        QString caption = QCoreApplication::translate("QWidgetTextControl", text);
        if (key != QKeySequence::UnknownKey && QGuiApplication::styleHints()->showShortcutsInContextMenus())
            caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(caption, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
    };
    const bool selected = m_cursor.hasSelection();
    add("edit-undo", "&Undo", QKeySequence::Undo, m_document->isUndoAvailable(), &OutputBox::undo);
    add("edit-redo", "&Redo", QKeySequence::Redo, m_document->isRedoAvailable(), &OutputBox::redo);
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, selected, &OutputBox::cut);
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, &OutputBox::copy);
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add("edit-paste", "&Paste", QKeySequence::Paste, clipboard && canInsertFromMimeData(clipboard), &OutputBox::paste);
    add("edit-delete", "Delete", QKeySequence::UnknownKey, selected, [this] {
        unmeasured(m_cursor, [this] { m_cursor.removeSelectedText(); });
        cursorChanged();
    });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !m_document->isEmpty(), &OutputBox::selectAll);
    return menu;
}

void OutputBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Focus.

void OutputBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void OutputBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

// Input limit.

qsizetype OutputBox::roomForInput(qsizetype replaced) const
{
    // characterCount() holds one paragraph separator more than the text.
    const qsizetype kept = m_document->characterCount() - 1 - replaced;
    return std::max<qsizetype>(0, maxInputLength - kept);
}

QString OutputBox::fitInput(const QString &text, qsizetype replaced) const
{
    qsizetype room = roomForInput(replaced);
    if (text.size() <= room)
        return text;
    // A character outside the BMP is kept whole or not at all.
    if (room > 0 && text[room - 1].isHighSurrogate())
        --room;
    return text.left(room);
}

qsizetype OutputBox::selectedLength() const
{
    return m_cursor.selectionEnd() - m_cursor.selectionStart();
}

// The input method.

void OutputBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = fitInput(event->commitString(), selectedLength() + event->replacementLength());
    m_cursor.beginEditBlock();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        const int last = m_document->characterCount() - 1;
        const int start = m_cursor.position() + event->replacementStart();
        m_cursor.setPosition(std::clamp(start, 0, last));
        m_cursor.setPosition(std::clamp(start + event->replacementLength(), 0, last), QTextCursor::KeepAnchor);
    }
    if (!commit.isEmpty() || m_cursor.hasSelection())
        m_cursor.insertText(commit);
    m_cursor.endEditBlock();
    showPreedit(*event);
    event->accept();
    cursorChanged();
}

// The text being composed stands at the cursor, drawn as the input method
// asks, with its own cursor where the input method puts it.
void OutputBox::showPreedit(const QInputMethodEvent &event)
{
    int cursor = int(event.preeditString().size());
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            cursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        }
    }
    m_composing = !event.preeditString().isEmpty();
    m_lines.setPreedit(m_cursor.position(), event.preeditString(), cursor, formats);
    updateScrollRange();
}

QVariant OutputBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant OutputBox::inputMethodQuery(Qt::InputMethodQuery query, const QVariant &) const
{
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImAbsolutePosition:
        return 0;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return QRectF(cursorRect()).translated(viewport()->pos());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace quillmark
