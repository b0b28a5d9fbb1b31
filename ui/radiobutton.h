// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QRadioButton>

namespace quillmark {

// A radio button of a row of auto-exclusive siblings that the arrow keys
// walk as the platform's radio groups are walked: Left and Up go to the
// previous button of the row in its visual order, Right and Down to the
// next, wrapping at both ends, and the button gone to is selected. Qt moves
// by geometry instead, stopping at the row's ends and finding nothing above
// or below. Entry by Tab still only focuses.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QRadioButton *> rowInVisualOrder() const;
};

} // namespace quillmark
