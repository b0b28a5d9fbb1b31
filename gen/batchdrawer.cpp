// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/batchdrawer.h"

#include "gen/positionoutcomes.h"
#include "gen/securememory.h"
#include "gen/systemrandomsource.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace quillmark {

namespace {

// Whole numbers below radix, each exactly as likely as any other, as many
// from one 32-bit word of the source as fit: a word w stands for the
// number floor(w * span / 2^32) below span = radix^digitsPerWord, and
// Lemire's test (Lemire, "Fast random integer generation in an interval",
// 2019) refuses the few words that would make some of those numbers likelier
// than others. The number's digits in base radix, most significant first,
// come out of w by multiplying: the high half of w * radix is the next digit,
// the low half holds the ones after it.
class UniformDigits
{
public:
    explicit UniformDigits(std::uint32_t radix)
        : m_radix(radix)
    {
        Q_ASSERT(radix >= 2);
        while (m_span * radix <= wordRange) {
            m_span *= radix;
            ++m_digitsPerWord;
        }
        m_threshold = wordRange % m_span;
    }

    ~UniformDigits() { wipe(std::as_writable_bytes(std::span(&m_rest, 1))); }

    UniformDigits(const UniformDigits &) = delete;
    UniformDigits &operator=(const UniformDigits &) = delete;

    std::uint32_t next(SystemRandomSource &source)
    {
        if (m_left == 0)
            takeWord(source);
        const std::uint64_t product = std::uint64_t(m_rest) * m_radix;
        m_rest = std::uint32_t(product);
        --m_left;
        return std::uint32_t(product >> 32);
    }

private:
    static constexpr std::uint64_t wordRange = std::uint64_t(1) << 32;

    void takeWord(SystemRandomSource &source)
    {
        for (;;) {
            const std::uint32_t word = source.nextWord();
            if (std::uint32_t(word * m_span) >= m_threshold) {
                m_rest = word;
                m_left = m_digitsPerWord;
                return;
            }
        }
    }

    const std::uint32_t m_radix;
    std::uint64_t m_span = 1;
    int m_digitsPerWord = 0;
    std::uint64_t m_threshold = 0;
    std::uint32_t m_rest = 0; // the digits of the current word not yet handed out
    int m_left = 0;
};

} // namespace

void drawByBatch(SystemRandomSource &source, const PasswordOptions &options, std::span<QChar> out)
{
    const std::vector<QChar> outcomes = positionOutcomes(options);
    UniformDigits pick(std::uint32_t(outcomes.size()));
    for (QChar &character : out)
        character = outcomes[pick.next(source)];
}

} // namespace quillmark
