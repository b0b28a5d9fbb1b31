// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformmessages.h"

#include "ui/messages.h"

namespace quillmark {

namespace {

// The Wayland plugin logs this without a category when no compositor answers
// (Qt 6.4 and 6.8).
constexpr char16_t waylandDisplayFailure[] = u"Failed to create wl_display";

// Qt 6.8 and later (6.11 too, without the full stop) connect to a compositor
// that then closes the connection at once, find no shell on it and give the
// plugin up; Qt 6.4 goes on without a screen, and DisplayLossReporter tells it.
constexpr char16_t waylandShellFailure[] = u"Loading shell integration failed";

enum class Display { None, X11, Wayland };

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

} // namespace

bool isUncategorisedPlatformMessage(const QString &text)
{
    return text.startsWith(waylandDisplayFailure);
}

// With no display named at all, the sentence says what to set; otherwise it
// names the display that did not answer.
QString unreachedDisplaySentence(const HeldMessage &message)
{
    switch (unreachedDisplay(message)) {
    case Display::None:
        return {};
    case Display::X11: {
        const QString name = qEnvironmentVariable("DISPLAY");
        return name.isEmpty() ? noDisplayMessage() : displayUnreachableMessage(name);
    }
    case Display::Wayland:
        break;
    }
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? noDisplayMessage()
                          : waylandUnreachableMessage(name, qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

// Qt 6.11 (not 6.4 or 6.8) warns in English, at every start in a locale whose
// encoding is not UTF-8, that it has switched to UTF-8 itself. That switch
// is all the program needs, so the warning is not passed on.
bool isNeedlessNotice(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && text.startsWith(u"Detected locale \"") && text.contains(u"which is not UTF-8");
}

} // namespace quillmark
