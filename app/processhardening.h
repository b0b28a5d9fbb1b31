// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// Keeps what the process holds, the password above all, inside it: no core
// file when it crashes, and no other process of the same user may attach a
// debugger to it or read its memory. Should the system refuse either, the
// program still starts and says so on standard error. Linux only; elsewhere
// it does nothing.
void hardenProcess();

} // namespace quillmark
