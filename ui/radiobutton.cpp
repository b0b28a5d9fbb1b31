#include "ui/radiobutton.h"

#include <QApplication>
#include <QKeyEvent>

namespace quillmark {

namespace {

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    QRadioButton::keyPressEvent(event);
    if (!isArrowKey(event->key()))
        return;
    auto *entered = qobject_cast<QRadioButton *>(QApplication::focusWidget());
    if (entered && entered != this && !entered->isChecked())
        entered->click();
}

} // namespace quillmark
