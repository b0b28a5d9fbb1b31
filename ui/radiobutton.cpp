// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/radiobutton.h"

#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace quillmark {

namespace {

// -1 for the keys that go back along the row, 1 for those that go on, 0
// for any other key.
int stepAlongRow(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    const int step = stepAlongRow(event->key());
    const QList<QRadioButton *> row = step != 0 ? rowInVisualOrder() : QList<QRadioButton *>();
    if (row.size() < 2) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    const qsizetype here = row.indexOf(this);
    QRadioButton *next = row[(here + step + row.size()) % row.size()];
    // A keyboard reason, so that the style shows where the focus went.
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!next->isChecked())
        next->click();
    event->accept();
}

// This button and its auto-exclusive siblings that can take the focus, left
// to right and then top to bottom. Qt keeps Tab focus for one button of the
// group only, so any focus policy but none counts.
QList<QRadioButton *> RadioButton::rowInVisualOrder() const
{
    QList<QRadioButton *> row;
    if (!autoExclusive() || !parentWidget())
        return row;
    for (QRadioButton *button : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (button == this
            || (button->autoExclusive() && button->isEnabled() && button->isVisibleTo(parentWidget())
                && button->focusPolicy() != Qt::NoFocus))
            row << button;
    }
    std::ranges::stable_sort(row, {}, [](const QRadioButton *button) { return std::pair(button->x(), button->y()); });
    return row;
}

} // namespace quillmark
