// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/randomsource.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

// Hands out a fixed list of values, so that every draw of a test is exact.
// Running past the end is a test failure, reported as an exception.
class ScriptedSource final : public quillmark::RandomSource
{
public:
    explicit ScriptedSource(std::vector<int> values = {})
        : m_values(std::move(values))
    {
    }

    int next() override
    {
        if (m_consumed == m_values.size())
            throw std::out_of_range("scripted source exhausted");
        return m_values[m_consumed++];
    }

    std::size_t consumed() const { return m_consumed; }

private:
    std::vector<int> m_values;
    std::size_t m_consumed = 0;
};

// Every source value 0 to 32767 exactly once, then exhausted.
inline ScriptedSource fullSweepSource()
{
    std::vector<int> values(quillmark::RandomSource::maxValue + 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i);
    return ScriptedSource(std::move(values));
}

// A reproducible stream of uniform values for statistical tests: the same
// seed gives the same counts on every run, so a bound never trips by chance.
class SeededSource final : public quillmark::RandomSource
{
public:
    explicit SeededSource(std::uint32_t seed = 20261220)
        : m_engine(seed)
    {
    }

    int next() override { return static_cast<int>(m_engine() >> 17); }

private:
    std::mt19937 m_engine;
};
