// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

namespace quillmark {

// A push button that paints its face flat in its palette's button colour,
// keeping the style's frame, focus and pressed look: styles such as Fusion
// draw their own gradient instead and show none of that colour.
//
// A held Return or keypad Enter presses it once, as a held Space does: Qt
// presses again at every repeat of the key, faster than a long password is
// drawn, and the presses queue up long after the key is let go.
class FaceButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quillmark
