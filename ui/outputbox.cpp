// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/outputbox.h"

#include "gen/securememory.h"
#include "ui/secretcopy.h"
#include "ui/whitespaceruns.h"
#include "ui/whitespacewrap.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace quillmark {

namespace {

// A password is read character by character, but shaping would draw "fi" or
// "ffl" as one ligature and kern "To" or "AV" together; so the box draws
// every character on its own, as the platform's edit control does.
// Unshaped, a long password is also laid out in half the time.
void drawEveryCharacterOnItsOwn(QWidget *box)
{
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(unshaped);
}

// Lines break at white space and fill to the box's edge, as the platform's
// edit control wraps them (see WhiteSpaceWrapLayout), on a document of the
// box's own, since a document's layout is fixed when the box takes it.
void wrapAsTheEditControlDoes(QPlainTextEdit *box)
{
    auto *document = new QTextDocument(box);
    document->setDocumentLayout(new WhiteSpaceWrapLayout(document));
    box->setDocument(document);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
}

// Text reads left to right, as in the platform's edit control unless it is
// made otherwise. Left to Qt, the direction of a paragraph is that of its
// first letter of a strong direction; digits have none, so Qt would read a
// whole million-digit password for it again at every cursor blink.
void readLeftToRight(QPlainTextEdit *box)
{
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    box->document()->setDefaultTextOption(option);
}

// The text a key types into the box, or nothing for keys that move the
// cursor, delete or run shortcuts: Qt's text control's own test, on the
// modifiers as the event has them (the keypad's among them), so that the cap
// and Qt agree on every key. Return and Enter type a line break, one
// character, alone or with Shift.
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

// Presses are the same when Qt does the same with each.
bool samePress(const QKeyEvent &one, const QKeyEvent &other)
{
    return one.key() == other.key() && one.modifiers() == other.modifiers() && one.text() == other.text();
}

} // namespace

OutputBox::OutputBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    wrapAsTheEditControlDoes(this);
    readLeftToRight(this);
    drawEveryCharacterOnItsOwn(this);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A password is no word to learn, complete or capitalise.
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_clock.start();
}

void OutputBox::showPassword(QStringView password)
{
    applyQueuedPresses();
    QString text = password.toString();
    setPlainText(text);
    wipeUnlessShared(text);
}

// The caller (the clipboard or the drag) takes the copy.
QMimeData *OutputBox::createMimeDataFromSelection() const
{
    return copyOf(textCursor()).release();
}

void OutputBox::cutSelection()
{
    if (!isReadOnly() && textCursor().hasSelection() && putOnClipboard(textCursor(), QClipboard::Clipboard))
        textCursor().removeSelectedText();
}

QTextCursor OutputBox::range(int start, int end) const
{
    const int count = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, count));
    cursor.setPosition(end == -1 ? count : std::clamp(end, 0, count), QTextCursor::KeepAnchor);
    return cursor;
}

bool OutputBox::copyRange(int start, int end)
{
    applyQueuedPresses();
    const QTextCursor selection = range(start, end);
    return selection.hasSelection() && putOnClipboard(selection, QClipboard::Clipboard);
}

bool OutputBox::cutRange(int start, int end)
{
    applyQueuedPresses();
    QTextCursor selection = range(start, end);
    if (isReadOnly() || !selection.hasSelection() || !putOnClipboard(selection, QClipboard::Clipboard))
        return false;
    selection.removeSelectedText();
    return true;
}

void OutputBox::contextMenuEvent(QContextMenuEvent *event)
{
    applyQueuedPresses();
    QMenu *menu = createStandardContextMenu(event->pos());
    if (QAction *cut = menu->findChild<QAction *>(QStringLiteral("edit-cut"))) {
        disconnect(cut, &QAction::triggered, nullptr, nullptr);
        connect(cut, &QAction::triggered, this, &OutputBox::cutSelection);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Selection by runs.

bool OutputBox::moveByRuns(const QKeyEvent &event)
{
    const auto found = std::ranges::find_if(runKeys, [&event](const RunKey &run) { return event.matches(run.key); });
    if (found == std::end(runKeys))
        return false;
    QTextCursor cursor = textCursor();
    if (!(found->deletes && cursor.hasSelection())) {
        const int from = cursor.position();
        const int to = found->forward ? nextRunStart(*document(), from) : previousRunStart(*document(), from);
        cursor.setPosition(to, found->mode);
    }
    if (found->deletes)
        cursor.removeSelectedText();
    setTextCursor(cursor);
    offerSelectionAsPrimary();
    return true;
}

// The character under a point of the viewport: of the line at the point's
// height, the one the point is on, or the line's last one past its end.
int OutputBox::characterAt(QPointF point) const
{
    const QTextBlock block = cursorForPosition(point.toPoint()).block();
    const QPointF inBlock = point - blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.rect().bottom() || i + 1 == layout->lineCount()) {
            const int on = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
            const int last = line.textStart() + std::max(0, line.textLength() - 1);
            return block.position() + std::min(on, last);
        }
    }
    return block.position();
}

void OutputBox::select(int anchor, int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void OutputBox::extendDoubleClickedRun(QPointF point)
{
    const TextRun anchor{m_doubleClickedRun.selectionStart(), m_doubleClickedRun.selectionEnd()};
    const RunSelection extended = extendByRuns(*document(), anchor, cursorForPosition(point.toPoint()).position());
    select(extended.anchor, extended.position);
}

void OutputBox::offerSelectionAsPrimary() const
{
    if (textCursor().hasSelection())
        putOnClipboard(textCursor(), QClipboard::Selection);
}

// Qt's text control handles each click first, so that its own double- and
// triple-click timing, drag start and primary selection on release stay as
// they are; the box then puts the selection at run boundaries.

void OutputBox::mousePressEvent(QMouseEvent *event)
{
    applyQueuedPresses();
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    // Qt's text control leaves the selection as it was where the press may
    // start a drag, and moves the cursor to the press otherwise.
    m_pressMayDrag = event->button() == Qt::LeftButton && before.hasSelection() && textCursor() == before;
    const bool extends = event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier;
    if (extends && m_doubleClickedRun.hasSelection())
        extendDoubleClickedRun(event->position());
    else if (event->button() == Qt::LeftButton)
        m_doubleClickedRun = QTextCursor();
}

void OutputBox::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && m_doubleClickedRun.hasSelection())
        extendDoubleClickedRun(event->position());
}

// Past the box's edge with the button down, Qt's autoscroll ticks, the one
// timer of Qt's text box, and each tick moves the mouse in the box as if the
// button were still down. After a press that may drag, that move started the
// drag again, inside the one under way and after it had ended, for as long
// as the ticks ran: the window stayed in the drag, deaf to its button. So a
// drag is started by the pointer alone: while a press may drag there is no
// selection to extend, and the autoscroll stops at its first tick.
void OutputBox::timerEvent(QTimerEvent *event)
{
    if (m_pressMayDrag) {
        stopAutoScroll();
        return;
    }
    QPlainTextEdit::timerEvent(event);
}

// Qt stops its autoscroll when a drag leaves the box, and that is all a
// drag leaving the box does to a box that has no drag over it.
void OutputBox::stopAutoScroll()
{
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
}

void OutputBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    applyQueuedPresses();
    m_pressMayDrag = false;
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const TextRun run = runAt(*document(), characterAt(event->position()));
    select(run.start, run.end);
    m_doubleClickedRun = textCursor();
    offerSelectionAsPrimary();
}

// Input limit.

qsizetype OutputBox::roomForInput(qsizetype replaced) const
{
    // characterCount() holds one paragraph separator more than the text.
    const qsizetype kept = document()->characterCount() - 1 - replaced;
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
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

// A full box refuses a drop, and its context menu offers no paste.
bool OutputBox::canInsertFromMimeData(const QMimeData *source) const
{
    return roomForInput(selectedLength()) > 0 && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste and drop comes here: the keys, the context menu, the middle
// button's X11 selection and drag and drop. The box takes plain text only.
void OutputBox::insertFromMimeData(const QMimeData *source)
{
    applyQueuedPresses();
    QMimeData fitted;
    fitted.setText(fitInput(source->text(), selectedLength()));
    QPlainTextEdit::insertFromMimeData(&fitted);
}

// At a million characters each edit lays the whole paragraph out again, for
// tens of milliseconds: a held key's repeats, or presses sent faster than
// that, queue up behind the edit. Worked off one by one, they would go on
// for seconds after the key is let go, deleting characters the person never
// saw go while holding it. So the presses of one key that waited for the
// box are gathered and applied together as one edit, once the queue has
// been read: every press is applied, the box is done as soon as the key is
// let go, and an idle box applies each press as it comes.
bool OutputBox::waitedForTheBox(const QKeyEvent &event)
{
    // A few milliseconds' delivery is any box's; more is a queue.
    constexpr qint64 tolerance = 20;
    // An event with no time was made in the program, not by a key.
    if (event.timestamp() == 0)
        return false;
    const qint64 delivery = m_clock.elapsed() - qint64(event.timestamp());
    m_promptDelivery = std::min(m_promptDelivery, delivery);
    return delivery - m_promptDelivery > tolerance;
}

void OutputBox::queuePress(const QKeyEvent &event)
{
    if (m_queuedPress && !samePress(*m_queuedPress, event))
        applyQueuedPresses();
    if (!m_queuedPress) {
        m_queuedPress.reset(event.clone());
        // Posted: it runs once the events already read have come.
        QMetaObject::invokeMethod(this, &OutputBox::applyQueuedPresses, Qt::QueuedConnection);
    }
    ++m_queuedCount;
}

void OutputBox::applyQueuedPresses()
{
    if (!m_queuedPress)
        return;
    const std::unique_ptr<QKeyEvent> press = std::move(m_queuedPress);
    const int count = std::exchange(m_queuedCount, 0);
    if (count > 1 && editTogether(*press, count))
        return;
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<QKeyEvent> again(press->clone());
        applyKey(again.get());
    }
}

// Each press of a key through Qt's text control lays the paragraph out again
// to show the cursor, edit block or not; so the keys that edit do here, on
// the document, what Qt's control does at each of their presses, and the
// box shows the cursor once.
bool OutputBox::editTogether(const QKeyEvent &press, int count)
{
    const bool backspace = press.key() == Qt::Key_Backspace && !(press.modifiers() & ~Qt::ShiftModifier);
    const bool deletes = press.matches(QKeySequence::Delete);
    const QString typed = typedText(press);
    if (!backspace && !deletes && typed.isEmpty())
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (backspace) {
        for (int i = 0; i < count; ++i)
            cursor.deletePreviousChar();
    } else if (deletes) {
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            --count;
        }
        // Characters as the Delete key takes them, moved over before any goes.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
    } else {
        cursor.insertText(fitInput(typed.repeated(count), selectedLength()));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void OutputBox::keyPressEvent(QKeyEvent *event)
{
    if (waitedForTheBox(*event)) {
        queuePress(*event);
        event->accept();
        return;
    }
    applyQueuedPresses();
    applyKey(event);
}

void OutputBox::applyKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        event->accept();
        return;
    }
    if (moveByRuns(*event)) {
        event->accept();
        return;
    }
    const QString typed = typedText(*event);
    if (typed.isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString fitted = fitInput(typed, selectedLength());
    if (fitted.isEmpty()) {
        event->accept();
        return;
    }
    if (fitted.size() == typed.size()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Keys pressed in quick succession come compressed into one event.
    QKeyEvent cut(event->type(), event->key(), event->modifiers(), fitted, event->isAutoRepeat());
    QPlainTextEdit::keyPressEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void OutputBox::focusOutEvent(QFocusEvent *event)
{
    applyQueuedPresses();
    QPlainTextEdit::focusOutEvent(event);
}

void OutputBox::inputMethodEvent(QInputMethodEvent *event)
{
    applyQueuedPresses();
    const QString commit = event->commitString();
    const QString fitted = fitInput(commit, selectedLength() + event->replacementLength());
    if (fitted.size() == commit.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

QVariant OutputBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant OutputBox::inputMethodQuery(Qt::InputMethodQuery query, const QVariant &argument) const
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
    default:
        return QPlainTextEdit::inputMethodQuery(query, argument);
    }
}

} // namespace quillmark
