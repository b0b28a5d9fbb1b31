// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>

#include <span>

namespace quillmark {

class SystemRandomSource;
struct PasswordOptions;

// The characters drawByPosition() would give, from the values it would
// consume, read straight out of the kernel source's blocks instead of through
// a call of random() per value.
void drawByBatch(SystemRandomSource &source, const PasswordOptions &options, std::span<QChar> out);

} // namespace quillmark
