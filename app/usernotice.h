// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

class QString;

namespace quillmark {

// Tells the user one sentence of the program's own where no window of it
// can: on standard error on Linux; on Windows, where a windowed program has
// no terminal, in a message box, and on standard error too when the program
// was given one.
void tellUser(const QString &sentence);

} // namespace quillmark
