#include "ui/outputbox.h"

#include "gen/securememory.h"
#include "ui/secretmimedata.h"
#include "ui/whitespacewrap.h"

#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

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
}

OutputBox::~OutputBox()
{
    SecretMimeData::withdrawFromClipboard();
}

void OutputBox::showPassword(QStringView password)
{
    QString text = password.toString();
    setPlainText(text);
    wipeUnlessShared(text);
}

QMimeData *OutputBox::createMimeDataFromSelection() const
{
    // selectedText() marks line breaks with Unicode separators and keeps
    // no-break spaces; the copy has them as the box's plain text does.
    QString text = textCursor().selectedText();
    for (QChar &character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            character = u'\n';
        else if (character == QChar::Nbsp)
            character = u' ';
    }
    // The caller (the clipboard or the drag) takes ownership.
    return std::make_unique<SecretMimeData>(std::move(text)).release();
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
    QMimeData fitted;
    fitted.setText(fitInput(source->text(), selectedLength()));
    QPlainTextEdit::insertFromMimeData(&fitted);
}

void OutputBox::keyPressEvent(QKeyEvent *event)
{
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

void OutputBox::inputMethodEvent(QInputMethodEvent *event)
{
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

} // namespace quillmark
