// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/randomsource.h"

namespace quillmark {

// A source value taken modulo modulus is exactly uniform only when it comes
// from one of the whole runs of modulus values in the source's range; values
// from this bound up are drawn again.
constexpr int wholeRunsBelow(int modulus)
{
    constexpr int sourceRange = RandomSource::maxValue + 1;
    return sourceRange - sourceRange % modulus;
}

// A value r with from <= r <= before and r >= 0, drawn from source; 0 when the
// range is rejected (from > before, before > 32000, or no admissible value).
int random(RandomSource &source, int from, int before);

// The same, and r is never iskl.
int random(RandomSource &source, int from, int before, int iskl);

} // namespace quillmark
