// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/secretcopy.h"

#include "gen/securememory.h"
#include "ui/secretmarks.h"

#include <QMimeData>

#include <new>
#include <utility>

namespace quillmark {

namespace {

// Wraps a text in mime data that owns it, hands out the text or a mark's value on request, and
// wipes the text on destruction.
const QString plainText = QStringLiteral("text/plain");

class SecretMimeData final : public QMimeData
{
    Q_OBJECT

public:
    explicit SecretMimeData(QString text)
        : m_text(std::move(text))
    {
    }
    ~SecretMimeData() override { wipeUnlessShared(m_text); }

    QStringList formats() const override
    {
        QStringList offered{plainText};
        for (const SecretMark &mark : secretMarks())
            offered.append(mark.mimeType);
        return offered;
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        // The variant shares the string's buffer, so no characters are copied here.
        if (mimeType == plainText)
            return m_text;
        for (const SecretMark &mark : secretMarks()) {
            if (mimeType == mark.mimeType)
                return mark.value;
        }
        return {};
    }

private:
    QString m_text;
};

} // namespace

std::unique_ptr<QMimeData> secretCopy(QString text)
{
    try {
        return std::make_unique<SecretMimeData>(std::move(text));
    } catch (const std::bad_alloc &) {
        // When the allocation fails, no constructor has run: std::move is only a cast, and text
        // still holds the characters.
        wipeUnlessShared(text);
        throw;
    }
}

bool isSecretCopy(const QMimeData *data)
{
    // Goes by class, so other mime data offering the same formats gives false, as does null.
    return qobject_cast<const SecretMimeData *>(data) != nullptr;
}

} // namespace quillmark

#include "secretcopy.moc"
