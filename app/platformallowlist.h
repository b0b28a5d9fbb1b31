// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

namespace quillmark {

// The names in a QT_QPA_PLATFORM value, in Qt's order and spelled as Qt
// reads them (lower case, without ":arguments"), that name no platform the
// window is meant to open on. Qt tries each name in turn, so any one of
// them may be the plugin that runs.
QStringList refusedPlatforms(const QString &request);

// The names in a QT_QPA_GENERIC_PLUGINS value (comma-separated, each perhaps
// with ":arguments"), spelled as Qt reads them (lower case, without the
// arguments), that name no input plugin the program lets Qt load. Qt loads
// every one of them.
QStringList refusedInputPlugins(const QString &request);

} // namespace quillmark
