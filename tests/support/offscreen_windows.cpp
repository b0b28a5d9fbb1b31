// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/offscreen.h"

namespace quillmark::testing {

// Windows always has a desktop to draw on (under Wine, the suite's Xvfb),
// and only its own platform plugin is shipped: asked for offscreen, Qt
// would find none and wait in a message box for a click.
void preferOffscreenPlatform() { }

} // namespace quillmark::testing
