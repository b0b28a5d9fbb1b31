// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/secretmarks.h"

namespace quillmark {

namespace {

// A registered clipboard format by name, as Qt's Windows plugin offers one.
QString registeredFormat(const char *name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1StringView(name));
}

} // namespace

// Windows' clipboard history and cloud clipboard read the two DWORDs, zero
// for "keep none"; monitors such as CopyQ skip a copy that has the first
// format at all, and it gets a DWORD too, as an empty format is not offered.
const QList<SecretMark> &secretMarks()
{
    static const QByteArray no(4, '\0');
    static const QList<SecretMark> marks{
        {registeredFormat("ExcludeClipboardContentFromMonitorProcessing"), no},
        {registeredFormat("CanIncludeInClipboardHistory"), no},
        {registeredFormat("CanUploadToCloudClipboard"), no},
    };
    return marks;
}

} // namespace quillmark
