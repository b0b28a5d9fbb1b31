// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quillmark {

// A message Qt logged, as StartupGuard holds it back.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What the platform's plugins log at start-up that StartupGuard must read
// or drop: X11's and Wayland's on Linux; on Windows, whose desktop is always
// there, none of these.

// A message about the platform that its plugin logs without a category.
bool isUncategorisedPlatformMessage(const QString &text);
// The Russian sentence for a plugin's message that it could not reach its
// display; empty for any other message.
QString unreachedDisplaySentence(const HeldMessage &message);
// A notice of Qt's at start-up that tells the user nothing they need.
bool isNeedlessNotice(QtMsgType type, const QString &text);

} // namespace quillmark
