// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformallowlist.h"

#include <QString>

#include <algorithm>
#include <array>
#include <span>

namespace quillmark {

namespace {

// The desktop's own display servers, and offscreen, which the tests draw
// on. Every other plugin is refused before Qt loads it, also one whose name
// is not known today: vnc serves the window, password included, to anyone
// who connects over the network; linuxfb and eglfs take over a device's
// whole screen; minimal shows the window nowhere and never ends.
constexpr std::array allowedPlatforms{QLatin1StringView("xcb"), QLatin1StringView("wayland"),
                                      QLatin1StringView("wayland-egl"), QLatin1StringView("offscreen")};

// Qt's generic plugins that read this computer's own input devices (the
// kernel's evdev nodes, through libinput or tslib too) and open no socket,
// named as Qt 6.4 and 6.8 key them. tuiotouch listens for TUIO over UDP on
// every address, and one packet from anywhere on the network can press the
// button; it is refused, as is any name not known today.
constexpr std::array allowedInputPluginNames{
    QLatin1StringView("evdevkeyboard"), QLatin1StringView("evdevmouse"), QLatin1StringView("evdevtouch"),
    QLatin1StringView("evdevtablet"),   QLatin1StringView("libinput"),   QLatin1StringView("tslib"),
    QLatin1StringView("tslibraw"),
};

bool isIn(std::span<const QLatin1StringView> allowed, const QString &name)
{
    return std::ranges::any_of(allowed, [&name](QLatin1StringView entry) { return name == entry; });
}

} // namespace

QStringList refusedPlatforms(const QString &request)
{
    QStringList refused;
    for (const QString &entry : request.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        if (const QString platform = parts.first().toLower(); !isIn(allowedPlatforms, platform))
            refused.append(platform);
    }
    return refused;
}

QStringList refusedInputPlugins(const QString &request)
{
    QStringList refused;
    for (const QString &entry : request.split(u',', Qt::SkipEmptyParts)) {
        // Qt takes the name up to the first colon; an empty one loads nothing.
        const QString plugin = entry.section(u':', 0, 0).toLower();
        if (!plugin.isEmpty() && !isIn(allowedInputPluginNames, plugin))
            refused.append(plugin);
    }
    return refused;
}

QStringList allowedInputPlugins()
{
    QStringList names;
    for (QLatin1StringView name : allowedInputPluginNames)
        names.append(name);
    return names;
}

} // namespace quillmark
