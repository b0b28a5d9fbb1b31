// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark::testing {

// Rows of ("request", "refused"): a QT_QPA_PLATFORM or
// QT_QPA_GENERIC_PLUGINS value and the names in it that this platform's
// program refuses (pluginrequests_linux.cpp, pluginrequests_windows.cpp).
void addPlatformRequestRows();
void addInputPluginRequestRows();

} // namespace quillmark::testing
