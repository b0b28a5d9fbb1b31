// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>

#include <vector>

namespace quillmark {

struct PasswordOptions;

// Every way one position can come out, each character listed as often as
// its chance under drawByPosition() demands: each category the options allow
// gets the same number of entries, shared evenly among its characters. A
// uniform pick from the list is one position.
std::vector<QChar> positionOutcomes(const PasswordOptions &options);

} // namespace quillmark
