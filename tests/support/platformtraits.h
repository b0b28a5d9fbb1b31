// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark::testing {

// What a test can do on one platform and not on the other
// (platformtraits_linux.cpp, platformtraits_windows.cpp).

// Whether a drag that startDrag() begins ends by itself, unanswered, so
// that the test can read it. It does on the offscreen platform; on Windows
// Qt's drag loop waits for the mouse button to be let go, which a
// synthetic event never does, nor an Escape sent while it waits.
bool dragEndsUnanswered();

} // namespace quillmark::testing
