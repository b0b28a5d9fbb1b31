#pragma once

#include <QPlainTextEdit>

namespace quillmark {

// The window's output box: an editable plain-text box that behaves as the
// platform's multi-line edit control does.
class OutputBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget *parent = nullptr);
};

} // namespace quillmark
