#pragma once

#include <QRadioButton>

namespace quillmark {

// A radio button that an arrow key selects as it moves the focus onto it,
// as the platform's radio buttons are; Qt only moves the focus when no
// button of the group is checked yet. Entry by Tab still only focuses.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quillmark
