// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// The exact chances the drawing rule gives, found by feeding its draws every
// source value rather than by sampling.

#include "gen/passwordgenerator.h"
#include "gen/passwordoptions.h"
#include "gen/random.h"
#include "tests/support/testsources.h"

#include <QChar>

#include <map>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace quillmark::testing {

// The chance of each outcome of one draw. Every source value is fed alone
// after the fixed values of prefix: the draw either returns, the value having
// been accepted, or runs out of values, the value having been refused and
// drawn again. Accepted values are equally likely, so each outcome's share of
// them is its chance.
template <typename Draw>
auto sweep(const std::vector<int> &prefix, Draw draw)
{
    using Outcome = std::invoke_result_t<Draw, RandomSource &>;
    std::map<Outcome, int> counts;
    int accepted = 0;
    for (int value = 0; value <= RandomSource::maxValue; ++value) {
        std::vector<int> script = prefix;
        script.push_back(value);
        ScriptedSource source(script);
        try {
            ++counts[draw(source)];
            ++accepted;
        } catch (const std::out_of_range &) {
            continue;
        }
        if (source.consumed() != script.size())
            throw std::logic_error("the draw did not reach the swept value");
    }
    std::map<Outcome, double> chances;
    for (const auto &[outcome, count] : counts)
        chances[outcome] = double(count) / accepted;
    return chances;
}

// Each character's chance at one position, from gen's own draws: the category
// through random() as the generator draws it (only with letters), and then the
// character through makePassword with that category scripted in front.
inline std::map<QChar, double> positionChances(const PasswordOptions &opts)
{
    const auto character = [&](RandomSource &source) { return makePassword(source, 1, opts).view().front(); };
    if (!opts.useLetters)
        return sweep({}, character);
    const int categories = opts.useSymbols ? 3 : 2;
    std::map<QChar, double> chances;
    for (const auto &[category, categoryChance] :
         sweep({}, [&](RandomSource &source) { return quillmark::random(source, 1, categories); })) {
        for (const auto &[c, chance] : sweep({category}, character))
            chances[c] += categoryChance * chance;
    }
    return chances;
}

} // namespace quillmark::testing
