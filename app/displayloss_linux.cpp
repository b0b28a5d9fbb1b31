// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/displayloss.h"

#include "app/usernotice.h"
#include "ui/messages.h"

#include <QString>

#include <cstdlib>

namespace quillmark {

namespace {

// The sentence for Qt's message that the display connection broke (the same
// words in Qt 6.4 and 6.8), or an empty string for any other message.
QString lossSentence(QtMsgType type, const QString &text)
{
    if (type != QtWarningMsg)
        return {};
    if (text.startsWith(u"The X11 connection broke"))
        return x11ConnectionLostMessage(qEnvironmentVariable("DISPLAY"));
    if (text.startsWith(u"The Wayland connection broke"))
        return waylandConnectionLostMessage(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
    return {};
}

} // namespace

bool reportDisplayLoss(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (const QString sentence = lossSentence(type, text); !sentence.isEmpty()) {
        tellUser(sentence);
        // Ended here: after this message Qt hands the X connection to Xlib,
        // which writes its own English report before it exits, and no window
        // can be saved anyway.
        std::_Exit(EXIT_FAILURE);
    }
    return false;
}

} // namespace quillmark
