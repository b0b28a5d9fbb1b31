// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>

namespace quillmark::testing {

// Finds a message box of this title on the desktop, of any process, reads
// its text and presses its OK button, as a user would; nothing if none is
// open.
std::optional<std::wstring> answerMessageBox(const std::wstring &title);

// The program's own title, the one its message boxes have.
std::wstring programTitle();

} // namespace quillmark::testing
