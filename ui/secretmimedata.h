#pragma once

#include <QMimeData>
#include <QString>

namespace quillmark {

// A password on its way out of the output box, to the clipboard, the X11
// primary selection or a drag: plain text only, so that no rich form (HTML,
// Markdown, ODF) reads "*" or "_" as markup, and marked secret by the
// clipboard managers' convention, x-kde-passwordManagerHint: secret, which
// Klipper and CopyQ honour by leaving it out of their history. Its copy of
// the text is wiped when the clipboard or the drag lets go of it.
class SecretMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit SecretMimeData(QString text);
    ~SecretMimeData() override;

    QStringList formats() const override;

    // Empties the clipboard and the primary selection where they still hold
    // a password from the box, so that nothing is handed to a clipboard
    // manager when the program ends; text from anywhere else is left alone.
    static void withdrawFromClipboard();

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QString m_text;
};

} // namespace quillmark
