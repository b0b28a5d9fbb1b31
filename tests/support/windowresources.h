// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Take the window's resources (its icon) out of the program and put them
// back, to see a start without them. The resource macros must be used
// outside any namespace.
inline void unloadWindowResources()
{
    Q_CLEANUP_RESOURCE(quillmark_window_resources);
}

inline void loadWindowResources()
{
    Q_INIT_RESOURCE(quillmark_window_resources);
}
