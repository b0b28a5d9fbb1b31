// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/strength.h"

#include "gen/charactercodes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace quillmark {

namespace {

constexpr int letterCount = lastLetterCode;
constexpr int symbolCount = lastSymbolCode - firstSymbolCode + 1;

// The categories a position chooses among, with equal chance, each given by
// its number of characters.
std::vector<int> categorySizes(const PasswordOptions &options)
{
    std::vector<int> sizes{options.excludeDigit ? 9 : 10};
    if (lastCategoryOf(options) >= Letter)
        sizes.push_back(letterCount);
    if (lastCategoryOf(options) >= Symbol)
        sizes.push_back(symbolCount);
    return sizes;
}

} // namespace

PasswordStrength passwordStrength(const PasswordOptions &options, qint32 length)
{
    if (length <= 0)
        return {};
    const std::vector<int> sizes = categorySizes(options);
    const double categories = double(sizes.size());
    // A character of a category of n characters has the chance
    // 1 / (categories * n), so the likeliest ones are in the smallest category
    // and each category adds n * chance * log2(1 / chance) to a position's mean.
    double positionShannon = 0;
    for (const int size : sizes)
        positionShannon += std::log2(categories * size) / categories;
    const double positionMin = std::log2(categories * *std::ranges::min_element(sizes));
    return {length * positionMin, length * positionShannon};
}

int alphabetSize(const PasswordOptions &options)
{
    const std::vector<int> sizes = categorySizes(options);
    return std::accumulate(sizes.begin(), sizes.end(), 0);
}

} // namespace quillmark
