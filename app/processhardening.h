// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// Keeps what the process holds, the password above all, inside it. On
// Linux: no core file when it crashes, and no other process of the same user
// may attach a debugger to it or read its memory; should the system refuse
// either, the program still starts and says so. A tracer that attached before
// that, and did not start the program itself, keeps its hold: then the
// program says so and must not start (false). On Windows: libraries load
// only from the program's own folder and System32, and a crash ends the
// process at once, before Windows Error Reporting could write a dump of it.
// The first thing main does.
[[nodiscard]] bool hardenProcess();

} // namespace quillmark
