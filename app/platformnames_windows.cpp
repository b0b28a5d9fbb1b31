// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformnames.h"

#include "ui/messages.h"

#include <array>
#include <iterator>

namespace quillmark {

// The desktop alone; the tests too run on it. No other platform is
// shipped, and one put beside the program stays unloaded: vnc would serve
// the window to the network, minimal shows it nowhere.
std::span<const QLatin1StringView> allowedPlatformNames()
{
    static constexpr std::array names{QLatin1StringView("windows")};
    return names;
}

// Windows' own input reaches Qt without a generic plugin; the one that
// builds for Windows, tuiotouch, takes touches from the network.
std::span<const QLatin1StringView> allowedInputPluginNames()
{
    return {};
}

QString platformsRefusedSentence(const QStringList &refused)
{
    return windowsPlatformsRefusedMessage(refused);
}

QString inputPluginsRefusedSentence(const QStringList &refused)
{
    return windowsInputPluginsRefusedMessage(refused);
}

std::span<char *> qtArguments()
{
    static char program[] = "quillmark";
    static char platform[] = "-platform";
    static char gdiText[] = "windows:fontengine=gdi:nodirectwrite";
    static char *arguments[] = {program, platform, gdiText, nullptr};
    return {arguments, std::size(arguments) - 1};
}

} // namespace quillmark
