// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>

#include <span>

namespace quillmark {

class RandomSource;
struct PasswordOptions;

// Fills out one position after another, each drawn through random() from
// source: the category (when letters are on), then the character. This is
// the rule for what a password is; any faster way of drawing must give every
// character exactly the chance it has here.
void drawByPosition(RandomSource &source, const PasswordOptions &options, std::span<QChar> out);

} // namespace quillmark
