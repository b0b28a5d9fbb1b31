// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/positionoutcomes.h"

#include "gen/charactercodes.h"

#include <cstddef>
#include <numeric>
#include <string>

namespace quillmark {

namespace {

// The characters of each category the options allow, the category draw's
// order. An exclusion outside 0 to 9 leaves out nothing, as in random().
std::vector<std::u16string> categoryAlphabets(const PasswordOptions &options)
{
    std::u16string digits;
    for (int digit = 0; digit <= 9; ++digit) {
        if (!options.excludeDigit || digit != options.excludedDigit)
            digits += char16_t(u'0' + digit);
    }
    std::vector<std::u16string> alphabets{digits};
    if (lastCategoryOf(options) >= Letter) {
        std::u16string &letters = alphabets.emplace_back();
        for (int code = 1; code <= lastLetterCode; ++code)
            letters += letterForCode(code);
    }
    if (lastCategoryOf(options) >= Symbol) {
        std::u16string &symbols = alphabets.emplace_back();
        for (int code = firstSymbolCode; code <= lastSymbolCode; ++code)
            symbols += symbolForCode(code);
    }
    return alphabets;
}

} // namespace

std::vector<QChar> positionOutcomes(const PasswordOptions &options)
{
    const std::vector<std::u16string> alphabets = categoryAlphabets(options);
    // A category's entries: the fewest that every category's size divides.
    std::size_t share = 1;
    for (const std::u16string &alphabet : alphabets)
        share = std::lcm(share, alphabet.size());
    std::vector<QChar> outcomes;
    outcomes.reserve(share * alphabets.size());
    for (const std::u16string &alphabet : alphabets) {
        for (std::size_t copies = share / alphabet.size(); copies > 0; --copies)
            outcomes.insert(outcomes.end(), alphabet.begin(), alphabet.end());
    }
    return outcomes;
}

} // namespace quillmark
