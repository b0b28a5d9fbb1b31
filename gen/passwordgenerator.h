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

// A password with every character exactly as likely as from makePassword(),
// drawn several positions to a word of the kernel source (batchdrawer.h)
// instead of through random(): the window's way.
PasswordBuffer makePasswordByBatch(SystemRandomSource &source, qint32 length, const PasswordOptions &options);

} // namespace quillmark
