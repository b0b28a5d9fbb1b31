#include "ui/outputbox.h"

#include "gen/passwordbuffer.h"
#include "ui/secretmimedata.h"

#include <QFont>
#include <QTextCursor>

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

} // namespace

OutputBox::OutputBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    drawEveryCharacterOnItsOwn(this);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Keeping the password to the window: every way text leaves the box (copy,
// cut, the context menu, drag and drop, the primary selection) takes it from
// createMimeDataFromSelection(), and when the box goes, it takes back any
// password of it that the clipboard still holds.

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

} // namespace quillmark
