// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformallowlist.h"

#include "app/platformnames.h"

#include <QString>

#include <algorithm>
#include <span>

namespace quillmark {

namespace {

// The comparison is case-sensitive, so callers lower-case the name first; an empty list, as for
// input plugins on Windows, allows nothing.
bool isIn(std::span<const QLatin1StringView> allowed, const QString &name)
{
    return std::ranges::any_of(allowed, [&name](QLatin1StringView entry) { return name == entry; });
}

} // namespace

QStringList refusedPlatforms(const QString &request)
{
    QStringList refused;
    for (const QString &entry : request.split(u';', Qt::SkipEmptyParts)) {
        // Empty parts are dropped, so ":VNC" still yields "vnc" and is refused, where section()
        // below would give an empty name.
        const QStringList parts = entry.split(u':', Qt::SkipEmptyParts);
        // An entry of colons alone leaves no parts, and first() needs at least one.
        if (parts.isEmpty())
            continue;
        if (const QString platform = parts.first().toLower(); !isIn(allowedPlatformNames(), platform))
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
        // On Linux, "evdevmouse:/dev/input/event0,TuioTouch" gives "evdevmouse", which passes, and
        // "tuiotouch", which is refused.
        if (!plugin.isEmpty() && !isIn(allowedInputPluginNames(), plugin))
            refused.append(plugin);
    }
    return refused;
}

} // namespace quillmark
