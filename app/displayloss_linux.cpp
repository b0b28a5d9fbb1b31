// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/displayloss.h"

#include "app/usernotice.h"
#include "ui/messages.h"

#include <QString>

#include <cstdlib>
#include <mutex>

namespace quillmark {

namespace {

// Qt may call the handler from any of its threads, also while it is being
// installed.
std::mutex reporterMutex;
QtMessageHandler previousHandler = nullptr;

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

void reportingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (const QString sentence = lossSentence(type, text); !sentence.isEmpty()) {
        tellUser(sentence);
        // Ended here: after this message Qt hands the X connection to Xlib,
        // which writes its own English report before it exits, and no window
        // can be saved anyway.
        std::_Exit(EXIT_FAILURE);
    }
    QtMessageHandler handler = nullptr;
    {
        const std::lock_guard lock(reporterMutex);
        handler = previousHandler;
    }
    handler(type, context, text);
}

} // namespace

DisplayLossReporter::DisplayLossReporter()
{
    const std::lock_guard lock(reporterMutex);
    previousHandler = qInstallMessageHandler(reportingHandler);
}

DisplayLossReporter::~DisplayLossReporter()
{
    const std::lock_guard lock(reporterMutex);
    qInstallMessageHandler(previousHandler);
}

} // namespace quillmark
