// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark::testing {

// QtTest calls a test class's initMain() before it makes the application.
// On Linux a window test started by hand where there is no display runs on
// the offscreen platform, unless the caller chose another
// (offscreen_linux.cpp); on Windows it runs on the desktop's own platform,
// the only one shipped (offscreen_windows.cpp).
void preferOffscreenPlatform();

} // namespace quillmark::testing
