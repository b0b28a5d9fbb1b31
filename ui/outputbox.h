#pragma once

#include <QPlainTextEdit>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

namespace quillmark {

// The window's output box: an editable plain-text box that behaves as the
// platform's multi-line edit control does.
class OutputBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget *parent = nullptr);
    // What the clipboard still holds of the box's passwords goes with the box.
    ~OutputBox() override;

    // Replaces the box's text by a password; the copy made to hand it over
    // is wiped once the box holds its own.
    void showPassword(QStringView password);

    // Input limit: the platform's edit control takes at most this many
    // characters of typed or pasted text, its default maximum length. A
    // paste or drop is cut to what fits and a key typed into a full box does
    // nothing; text the program writes (setPlainText) is not limited.
    static constexpr qsizetype maxInputLength = 32'767;

protected:
    // Every way text leaves the box (copy, cut, the context menu, drag and
    // drop, the primary selection) takes it from here: plain text, marked
    // secret for clipboard managers.
    QMimeData *createMimeDataFromSelection() const override;

    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // How many characters fit in place of replaced ones of the box's text,
    // and the part of text that fits there.
    qsizetype roomForInput(qsizetype replaced) const;
    QString fitInput(const QString &text, qsizetype replaced) const;
    qsizetype selectedLength() const;
};

} // namespace quillmark
