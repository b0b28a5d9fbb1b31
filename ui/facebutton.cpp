// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/facebutton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quillmark {

// Builds the button up in layers, the style's bevel, a flat fill over its interior, then label and
// focus frame, which the fill would cover if drawn earlier; key repeats of Return and Enter stop
// before QPushButton sees them.
void FaceButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // Inside the style's frame; pressed, the face darkens a little.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QColor face = palette().color(QPalette::Button);
    // With a frame of 2, a 100 by 30 button gets a 96 by 26 fill.
    painter.fillRect(option.rect.adjusted(frame, frame, -frame, -frame), isDown() ? face.darker(112) : face);

    // A copy, because the focus rectangle below is still computed from option with the whole
    // button's rect.
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        focus.backgroundColor = face;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void FaceButton::keyPressEvent(QKeyEvent *event)
{
    const bool pressKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (pressKey && event->isAutoRepeat()) {
        // An ignored key event would travel on to the parent widget.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace quillmark
