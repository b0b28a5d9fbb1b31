// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/random.h"

#include "gen/randomsource.h"

#include <algorithm>
#include <optional>

namespace quillmark {

namespace {

// Draws uniformly from a range by rejection. Source values are reduced modulo a power of ten above
// the upper bound, and results outside the range or equal to iskl are drawn again. Ranges without
// an admissible value must be turned away first, since the loop would never end on them.
constexpr int upperBoundCap = 32000;
constexpr int noModulus = 0;

int modulusFor(int before)
{
    for (const int modulus : {10, 100, 1000, 10000}) {
        if (before < modulus)
            return modulus;
    }
    // From 10000 up, source values are used unreduced.
    return noModulus;
}

// A source value taken modulo modulus is exactly uniform only when it comes
// from one of the whole runs of modulus values in the source's range; values
// from this bound up are drawn again.
constexpr int wholeRunsBelow(int modulus)
{
    constexpr int sourceRange = RandomSource::maxValue + 1;
    return sourceRange - sourceRange % modulus;
}

int drawBelow(RandomSource &source, int modulus)
{
    if (modulus == noModulus)
        return source.next();
    for (;;) {
        const int value = source.next();
        // For modulus 100 the bound is 32700; keeping 32700 to 32767 would favour the remainders 0
        // to 67.
        if (value < wholeRunsBelow(modulus))
            return value % modulus;
    }
}

bool hasAdmissibleValue(int from, int before, std::optional<int> iskl)
{
    // Remainders are never negative, so -5 to -1 counts as empty.
    const long long lowest = std::max(from, 0);
    long long count = before - lowest + 1;
    if (iskl && *iskl >= lowest && *iskl <= before)
        --count;
    return count > 0;
}

int drawAdmissible(RandomSource &source, int from, int before, std::optional<int> iskl)
{
    if (from > before || before > upperBoundCap || !hasAdmissibleValue(from, before, iskl))
        return 0;
    const int modulus = modulusFor(before);
    for (;;) {
        const int r = drawBelow(source, modulus);
        if (r >= from && r <= before && r != iskl)
            return r;
    }
}

} // namespace

int random(RandomSource &source, int from, int before)
{
    return drawAdmissible(source, from, before, std::nullopt);
}

int random(RandomSource &source, int from, int before, int iskl)
{
    return drawAdmissible(source, from, before, iskl);
}

} // namespace quillmark
