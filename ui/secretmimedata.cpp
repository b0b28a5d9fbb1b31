// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/secretmimedata.h"

#include "gen/securememory.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillmark {

namespace {

const QString plainText = QStringLiteral("text/plain");
const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

} // namespace

SecretMimeData::SecretMimeData(QString text)
    : m_text(std::move(text))
{
}

SecretMimeData::~SecretMimeData()
{
    wipeUnlessShared(m_text);
}

QStringList SecretMimeData::formats() const
{
    return {plainText, passwordManagerHint};
}

QVariant SecretMimeData::retrieveData(const QString &mimeType, QMetaType) const
{
    if (mimeType == plainText)
        return m_text;
    if (mimeType == passwordManagerHint)
        return QByteArrayLiteral("secret");
    return {};
}

void SecretMimeData::withdrawFromClipboard()
{
    // While this program owns a selection, the clipboard hands back the very
    // object it was given; another program's text comes as Qt's own proxy.
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (qobject_cast<const SecretMimeData *>(clipboard->mimeData(mode)))
            clipboard->clear(mode);
    }
}

} // namespace quillmark
