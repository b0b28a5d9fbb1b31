// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>

#include <span>

namespace quillmark {

class SystemRandomSource;
struct PasswordOptions;

// Fills out with characters drawn exactly as drawByPosition() would draw
// them, each with the same chance, but several positions from each word of
// the kernel source: a uniform pick from positionOutcomes() per position.
void drawByBatch(SystemRandomSource &source, const PasswordOptions &options, std::span<QChar> out);

} // namespace quillmark
