// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformnames.h"

#include "ui/messages.h"

#include <array>
#include <iterator>

namespace quillmark {

// The desktop's own display servers, and offscreen, which the tests draw
// on. vnc serves the window, password included, to anyone who connects over
// the network; linuxfb and eglfs take over a device's whole screen; minimal
// shows the window nowhere and never ends.
std::span<const QLatin1StringView> allowedPlatformNames()
{
    static constexpr std::array names{QLatin1StringView("xcb"), QLatin1StringView("wayland"),
                                      QLatin1StringView("wayland-egl"), QLatin1StringView("offscreen")};
    return names;
}

// Qt's generic plugins that read this computer's own input devices (the
// kernel's evdev nodes, through libinput or tslib too) and open no socket,
// named as Qt 6.4 and 6.8 key them. tuiotouch listens for TUIO over UDP on
// every address, and one packet from anywhere on the network can press the
// button.
std::span<const QLatin1StringView> allowedInputPluginNames()
{
    static constexpr std::array names{
        QLatin1StringView("evdevkeyboard"), QLatin1StringView("evdevmouse"), QLatin1StringView("evdevtouch"),
        QLatin1StringView("evdevtablet"),   QLatin1StringView("libinput"),   QLatin1StringView("tslib"),
        QLatin1StringView("tslibraw"),
    };
    return names;
}

QString platformsRefusedSentence(const QStringList &refused)
{
    return platformsRefusedMessage(refused);
}

QString inputPluginsRefusedSentence(const QStringList &refused)
{
    QStringList allowed;
    for (QLatin1StringView name : allowedInputPluginNames())
        allowed.append(name);
    return inputPluginsRefusedMessage(refused, allowed);
}

std::span<char *> qtArguments()
{
    static char program[] = "quillmark";
    static char *arguments[] = {program, nullptr};
    return {arguments, std::size(arguments) - 1};
}

} // namespace quillmark
