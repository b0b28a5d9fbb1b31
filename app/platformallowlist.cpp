// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformallowlist.h"

#include <QString>

#include <algorithm>
#include <array>

namespace quillmark {

namespace {

// The desktop's own display servers, and offscreen, which the tests draw
// on. Every other plugin is refused before Qt loads it, also one whose name
// is not known today: vnc serves the window, password included, to anyone
// who connects over the network; linuxfb and eglfs take over a device's
// whole screen; minimal shows the window nowhere and never ends.
constexpr std::array allowedPlatforms{QLatin1StringView("xcb"), QLatin1StringView("wayland"),
                                      QLatin1StringView("wayland-egl"), QLatin1StringView("offscreen")};

bool isAllowed(const QString &platform)
{
    return std::ranges::any_of(allowedPlatforms,
                               [&platform](QLatin1StringView allowed) { return platform == allowed; });
}

} // namespace

QStringList refusedPlatforms(const QString &request)
{
    QStringList refused;
    for (const QString &entry : request.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        if (const QString platform = parts.first().toLower(); !isAllowed(platform))
            refused.append(platform);
    }
    return refused;
}

} // namespace quillmark
