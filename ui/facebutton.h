#pragma once

#include <QPushButton>

namespace quillmark {

// A push button that paints its face flat in its palette's button colour,
// keeping the style's frame, focus and pressed look: styles such as Fusion
// draw their own gradient instead and show none of that colour.
class FaceButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillmark
