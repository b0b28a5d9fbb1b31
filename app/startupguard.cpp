// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/startupguard.h"

#include "app/stderrwriter.h"
#include "ui/messages.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace quillmark {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Qt may log from its own threads while the application object is built.
std::mutex guardMutex;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

// The Wayland plugin logs this without a category when no compositor answers
// (Qt 6.4 and 6.8).
constexpr char16_t waylandDisplayFailure[] = u"Failed to create wl_display";

// Qt's platform messages, and the Wayland plugin's about its display.
bool isPlatformMessage(const char *category, const QString &text)
{
    if (!category)
        return text.startsWith(waylandDisplayFailure);
    return std::string_view(category).starts_with("qt.qpa.");
}

// Qt 6.11 (not 6.4 or 6.8) warns in English, at every start in a locale whose
// encoding is not UTF-8, that it has switched to UTF-8 itself. That switch
// is all the program needs, so the warning is not passed on.
bool isLocaleSwitchNotice(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && text.startsWith(u"Detected locale \"") && text.contains(u"which is not UTF-8");
}

enum class Display { None, X11, Wayland };

// Qt 6.8 and later (6.11 too, without the full stop) connect to a compositor
// that then closes the connection at once, find no shell on it and give the
// plugin up; Qt 6.4 goes on without a screen, and DisplayLossReporter tells it.
constexpr char16_t waylandShellFailure[] = u"Loading shell integration failed";

// The display a plugin could not reach: for X11 none at DISPLAY or DISPLAY
// not set, for Wayland none at WAYLAND_DISPLAY or its default, or one that
// does not let the program in.
Display unreachedDisplay(const HeldMessage &message)
{
    if (message.category == "qt.qpa.xcb" && message.text.startsWith(u"could not connect to display"))
        return Display::X11;
    if (message.category.isNull() && message.text.startsWith(waylandDisplayFailure))
        return Display::Wayland;
    if (message.category == "qt.qpa.wayland" && message.text.startsWith(waylandShellFailure))
        return Display::Wayland;
    return Display::None;
}

// With no display named at all, the sentence says what to set; otherwise it
// names the display that did not answer.
QString displayFailureSentence(Display display)
{
    if (display == Display::X11) {
        const QString name = qEnvironmentVariable("DISPLAY");
        return name.isEmpty() ? noDisplayMessage() : displayUnreachableMessage(name);
    }
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? noDisplayMessage()
                          : waylandUnreachableMessage(name, qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

// The plugin Qt names when one cannot start: 'Could not find the Qt platform
// plugin "NAME" in ...' or 'Could not load the Qt platform plugin "NAME" ...'
// (Qt 6.4 and 6.8); empty for any other message.
QString failedPlugin(const HeldMessage &message)
{
    if (message.category != "qt.qpa.plugin")
        return {};
    static const QRegularExpression named(
        QStringLiteral(R"re(^Could not (?:find|load) the Qt platform plugin "([^"]+)")re"));
    return named.match(message.text).captured(1);
}

// Says why the platform did not start, from what Qt logged before its fatal
// message; false when nothing it logged tells a platform failure. Of several
// plugins tried, the first that could not reach its display is named.
bool sayPlatformFailure(const std::vector<HeldMessage> &held)
{
    QStringList plugins;
    for (const HeldMessage &message : held) {
        if (const Display display = unreachedDisplay(message); display != Display::None) {
            sayOnStandardError(displayFailureSentence(display));
            return true;
        }
        if (const QString plugin = failedPlugin(message); !plugin.isEmpty())
            plugins.append(plugin);
    }
    if (plugins.isEmpty())
        return false;
    sayOnStandardError(pluginsNotLoadedMessage(plugins));
    return true;
}

void passOn(const HeldMessage &message, QtMessageHandler handler)
{
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.category.isNull() ? nullptr : message.category.constData());
    handler(message.type, context, message.text);
}

void guardedHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(guardMutex);
    if (type == QtFatalMsg) {
        // Inside Qt's constructor nothing may be unwound and no exit handler
        // run, so the process ends here.
        if (sayPlatformFailure(heldMessages))
            std::_Exit(EXIT_FAILURE);
        // Another fatal failure: Qt's own words, with what led to it first.
        for (const HeldMessage &message : heldMessages)
            passOn(message, previousHandler);
        heldMessages.clear();
    } else if (isPlatformMessage(context.category, text)) {
        heldMessages.push_back({type, context.category, text});
        return;
    } else if (isLocaleSwitchNotice(type, text)) {
        return;
    }
    const QtMessageHandler handler = previousHandler;
    lock.unlock();
    handler(type, context, text);
}

} // namespace

StartupGuard::StartupGuard()
{
    const std::lock_guard lock(guardMutex);
    previousHandler = qInstallMessageHandler(guardedHandler);
}

StartupGuard::~StartupGuard()
{
    std::vector<HeldMessage> held;
    QtMessageHandler handler = nullptr;
    {
        const std::lock_guard lock(guardMutex);
        qInstallMessageHandler(previousHandler);
        held.swap(heldMessages);
        handler = previousHandler;
    }
    for (const HeldMessage &message : held)
        passOn(message, handler);
}

} // namespace quillmark
