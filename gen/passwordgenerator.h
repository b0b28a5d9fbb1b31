// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/passwordoptions.h"
#include "gen/securememory.h"

#include <QtGlobal>

namespace quillmark {

class RandomSource;
class SystemRandomSource;

// A password of length characters (none when length <= 0), drawn position by
// position through random(). Throws GenerationError when the source fails.
PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options);

// The same characters from the same values as makePassword(), read in batches
// straight from the kernel source's blocks instead of through a call of
// random() a value: the window's way.
PasswordBuffer makePasswordByBatch(SystemRandomSource &source, qint32 length, const PasswordOptions &options);

} // namespace quillmark
