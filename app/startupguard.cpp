// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/startupguard.h"

#include "app/messagerouter.h"
#include "app/platformmessages.h"
#include "app/usernotice.h"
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

// Qt may log from its own threads while the application object is built.
std::mutex guardMutex;
bool holding = false;
std::vector<HeldMessage> heldMessages;

// Qt's platform messages, and those its plugins log without a category.
bool isPlatformMessage(const char *category, const QString &text)
{
    if (!category)
        return isUncategorisedPlatformMessage(text);
    return std::string_view(category).starts_with("qt.qpa.");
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
        if (const QString sentence = unreachedDisplaySentence(message); !sentence.isEmpty()) {
            tellUser(sentence);
            return true;
        }
        if (const QString plugin = failedPlugin(message); !plugin.isEmpty())
            plugins.append(plugin);
    }
    if (plugins.isEmpty())
        return false;
    tellUser(pluginsNotLoadedMessage(plugins));
    return true;
}

bool holdPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &text);

void passOn(const HeldMessage &message)
{
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.category.isNull() ? nullptr : message.category.constData());
    MessageRule::passOn(holdPlatformMessages, message.type, context, message.text);
}

bool holdPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard lock(guardMutex);
    if (!holding)
        return false;
    if (type == QtFatalMsg) {
        // Inside Qt's constructor nothing may be unwound and no exit handler
        // run, so the process ends here.
        if (sayPlatformFailure(heldMessages))
            std::_Exit(EXIT_FAILURE);
        // Another fatal failure: Qt's own words, with what led to it first.
        for (const HeldMessage &message : heldMessages)
            passOn(message);
        heldMessages.clear();
        return false;
    }
    if (isPlatformMessage(context.category, text)) {
        heldMessages.push_back({type, context.category, text});
        return true;
    }
    return isNeedlessNotice(type, text);
}

} // namespace

StartupGuard::StartupGuard()
    : m_rule(holdPlatformMessages)
{
    const std::lock_guard lock(guardMutex);
    holding = true;
}

StartupGuard::~StartupGuard()
{
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(guardMutex);
        holding = false;
        held.swap(heldMessages);
    }
    for (const HeldMessage &message : held)
        passOn(message);
}

} // namespace quillmark
