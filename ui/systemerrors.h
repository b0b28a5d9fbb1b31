// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace quillmark {

// A system error code as the user's sentence names it: the same in every
// language, so that it can be looked up. On Linux an errno by its symbolic
// name ("EIO") where the C library knows one, else by number; on Windows an
// NTSTATUS in hexadecimal ("0xC0000001"), as Microsoft's pages list them.
QString errorCodeName(int code);

} // namespace quillmark
