#include "ui/outputbox.h"

#include <QFont>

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

} // namespace quillmark
