// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/batchdrawer.h"

#include "gen/positionoutcomes.h"
#include "gen/systemrandomsource.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmark {

namespace {

// Whole numbers below radix, each exactly as likely as any other, as many
// from one 32-bit word of the source as fit. A word w stands for the number
// floor(w * span / 2^32) below span = radix^perWord(), and Lemire's test
// (Lemire, "Fast random integer generation in an interval", 2019) refuses
// the few words that would make some of those numbers likelier than others.
// Digit i of that number in base radix, the most significant first, is the
// high half of (w * radix^i mod 2^32) * radix: each digit is worked out on
// its own, with no chain of multiplications from one to the next.
class WordDigits
{
public:
    explicit WordDigits(std::uint32_t radix)
        : m_radix(radix)
    {
        Q_ASSERT(radix >= 2);
        std::uint64_t span = 1;
        while (span * radix <= wordRange) {
            m_powers[m_perWord++] = std::uint32_t(span);
            span *= radix;
        }
        m_span = span;
        m_threshold = std::uint32_t(wordRange % span);
    }

    std::size_t perWord() const { return m_perWord; }

    std::uint32_t countingWord(SystemRandomSource &source) const
    {
        for (;;) {
            const std::uint32_t word = source.nextWord();
            if (std::uint32_t(word * m_span) >= m_threshold)
                return word;
        }
    }

    std::uint32_t digit(std::uint32_t word, std::size_t i) const
    {
        const std::uint32_t rest = word * m_powers[i];
        return std::uint32_t(std::uint64_t(rest) * m_radix >> 32);
    }

private:
    static constexpr std::uint64_t wordRange = std::uint64_t(1) << 32;

    const std::uint32_t m_radix;
    std::array<std::uint32_t, 32> m_powers{}; // radix^i mod 2^32
    std::size_t m_perWord = 0;
    std::uint64_t m_span = 1;
    std::uint32_t m_threshold = 0;
};

} // namespace

// The words stay in the source's block, which it wipes; the digits left
// over in the last word are dropped.
void drawByBatch(SystemRandomSource &source, const PasswordOptions &options, std::span<QChar> out)
{
    const std::vector<QChar> outcomes = positionOutcomes(options);
    const WordDigits digits(std::uint32_t(outcomes.size()));
    for (std::size_t next = 0; next < out.size();) {
        const std::uint32_t word = digits.countingWord(source);
        const std::size_t count = std::min(digits.perWord(), out.size() - next);
        for (std::size_t i = 0; i < count; ++i)
            out[next + i] = outcomes[digits.digit(word, i)];
        next += count;
    }
}

} // namespace quillmark
