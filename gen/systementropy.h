// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <span>

namespace quillmark {

// Fills bytes from the operating system's cryptographic generator.
// Throws GenerationError (NoSystemRandomness, with the fault and the
// system's error code) when the system cannot deliver them.
void fillFromSystemEntropy(std::span<std::byte> bytes);

} // namespace quillmark
