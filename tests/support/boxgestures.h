// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// Gestures on a text box that QTest has no call for: choosing from its
// context menu and starting a drag out of its text.

#include "ui/outputbox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

namespace quillmark::testing {

// Opens the box's context menu and triggers the action of that object name
// (Qt's: edit-copy, edit-cut, …), or, in a line edit's menu, whose names
// Qt 6.4 leaves empty, the entry that shows shortcut; false where the menu
// has no such action or it is disabled.
inline bool chooseFromContextMenu(QWidget &box, const QString &action,
                                  QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey)
{
    auto *scrolled = qobject_cast<QAbstractScrollArea *>(&box);
    QWidget *viewport = scrolled ? scrolled->viewport() : &box;
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    auto *chosen = menu->findChild<QAction *>(action);
    const QString keys = u'\t' + QKeySequence(shortcut).toString(QKeySequence::NativeText);
    for (QAction *entry : menu->actions()) {
        if (!chosen && shortcut != QKeySequence::UnknownKey && entry->text().endsWith(keys))
            chosen = entry;
    }
    const bool enabled = chosen && chosen->isEnabled();
    if (enabled)
        chosen->trigger();
    menu->close();
    return enabled;
}

// Presses inside the selected text and moves past the drag distance. The
// text control makes the drag a child of the viewport; where the drag ends
// at once, unanswered (platformtraits.h), it is deleted when the event loop
// next runs, so read it before that.
inline const QDrag *startDrag(OutputBox &box)
{
    QWidget *viewport = box.viewport();
    const QPoint from = box.characterRect(2).center();
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 10, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    return viewport->findChild<QDrag *>();
}

} // namespace quillmark::testing
