// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/randomsource.h"

namespace quillmark {

// A value r with from <= r <= before and r >= 0, drawn from source; 0 when the
// range is rejected (from > before, before > 32000, or no admissible value).
int random(RandomSource &source, int from, int before);

// The same, and r is never iskl.
int random(RandomSource &source, int from, int before, int iskl);

} // namespace quillmark
