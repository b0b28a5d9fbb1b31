// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

class QString;

namespace quillmark {

// Writes one sentence of the program's own to standard error.
void sayOnStandardError(const QString &sentence);

} // namespace quillmark
