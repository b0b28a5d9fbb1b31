// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMimeData>
#include <QString>

namespace quillmark {

// A password on its way out of the output box (clipboard, primary selection,
// drag): plain text only, as a rich form would read "*" or "_" as markup;
// marked x-kde-passwordManagerHint: secret, so that clipboard managers that
// honour the mark keep it out of their history; wiped when the clipboard or the drag lets go of
// it. Which formats and managers, and why: docs/clipboard.md.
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
