// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// Answers the AT-SPI text calls that Qt's accessibility bridge answers
// before it asks any accessible interface, and badly: see bridgeguard.cpp.
// Takes effect whenever the bridge is or becomes active; once per process.
void guardBridgeCalls();

} // namespace quillmark
