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

    // Keeping the password to the window: what the clipboard still holds of
    // the box's passwords goes with the box.
    ~OutputBox() override;
    // Replaces the box's text by a password; the copy made to hand it over
    // is wiped once the box holds its own.
    void showPassword(QStringView password);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace quillmark
