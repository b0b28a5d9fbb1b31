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

} // namespace quillmark
