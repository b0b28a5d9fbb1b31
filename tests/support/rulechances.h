// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// The exact chances the drawing rule gives, found by feeding its draws every
// source value rather than by sampling.

#include "gen/passwordgenerator.h"
#include "gen/passwordoptions.h"
#include "gen/random.h"
#include "gen/randomsource.h"

#include <QChar>

#include <cstddef>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace quillmark::testing {

// Hands out the values of prefix, then the swept value, then 0, 1, 2, … so
// that a draw that refused the swept value ends on one of those instead of
// running out: an exception for every refused value made a sweep take about
// a second under the sanitizers.
class SweptSource final : public RandomSource
{
public:
    SweptSource(const std::vector<int> &prefix, int value)
        : m_prefix(prefix)
        , m_value(value)
    {
    }

    int next() override
    {
        const std::size_t index = m_consumed++;
        if (index < m_prefix.size())
            return m_prefix[index];
        if (index == m_prefix.size())
            return m_value;
        return int((index - m_prefix.size() - 1) % (maxValue + 1));
    }

    std::size_t consumed() const { return m_consumed; }

private:
    const std::vector<int> &m_prefix;
    const int m_value;
    std::size_t m_consumed = 0;
};

// The chance of each outcome of one draw. Every source value is fed alone
// after the fixed values of prefix: the draw either returns having consumed
// it last, the value having been accepted, or goes on past it, the value
// having been refused and drawn again. Accepted values are equally likely,
// so each outcome's share of them is its chance.
template <typename Draw>
auto sweep(const std::vector<int> &prefix, Draw draw)
{
    using Outcome = std::invoke_result_t<Draw, RandomSource &>;
    std::map<Outcome, int> counts;
    int accepted = 0;
    for (int value = 0; value <= RandomSource::maxValue; ++value) {
        SweptSource source(prefix, value);
        const Outcome outcome = draw(source);
        if (source.consumed() <= prefix.size())
            throw std::logic_error("the draw did not reach the swept value");
        if (source.consumed() == prefix.size() + 1) {
            ++counts[outcome];
            ++accepted;
        }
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
