// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/batchdrawer.h"

#include "gen/charactercodes.h"
#include "gen/random.h"
#include "gen/securememory.h"
#include "gen/systemrandomsource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillmark {

namespace {

// Values are drawn from a batch at a time: far fewer than a block, so that a
// short password does not mark values it never reaches.
constexpr std::size_t batchValues = 256;
// Eight zero marks past the last value let the draws read whole words.
constexpr std::size_t markSlack = 8;
// Bit 0 marks a value the category draw accepts, and then the bits from
// unitShift on hold the category it gives; bit c marks a value that the
// character draw of category c accepts.
constexpr int categoryBit = 0;
constexpr int unitShift = 4;
// No unit digit equals it, as no value equals an exclusion outside 0 to 9.
constexpr std::int8_t noDigit = 10;

struct Batch
{
    std::array<std::uint8_t, batchValues + markSlack> marks{};
    std::array<std::uint8_t, batchValues> hundreds{};
    // Per value: its remainder modulo 10, and for how many of the moduli it
    // lies below the last whole run (2 below 32700, 1 below 32760, else 0).
    std::array<std::uint8_t, batchValues> units{};
    std::array<std::uint8_t, batchValues> counted{};
};

// Marking is about half the work per value, and AVX2 takes twice as many
// values per instruction as the baseline x86-64 set; where the toolchain can
// pick a copy of a function for the processor when the program loads, mark()
// gets one made for it.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#define QUILLMARK_WITH_AVX2_COPY __attribute__((target_clones("avx2", "default")))
#else
#define QUILLMARK_WITH_AVX2_COPY
#endif

// Marks each of the values with the draws that would accept it, by random()'s
// rule: the draw's range and exclusion apply to the value modulo 10 (digits,
// categories) or 100 (letters, symbols), and only below the last whole run of
// that modulus in the source's range. The work is split so that the compiler
// can vectorise each half at its natural width: the remainders need sixteen
// bits, the tests on them only eight.
QUILLMARK_WITH_AVX2_COPY void mark(Batch &batch, std::span<const std::byte> values, int lastCategoryCode,
                                   std::int8_t excludedDigit)
{
    const std::size_t count = values.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = std::uint16_t(SystemRandomSource::valueAt(values, i));
        const auto hundred = std::uint16_t(value % 100u);
        batch.hundreds[i] = std::uint8_t(hundred);
        batch.units[i] = std::uint8_t(hundred % 10u);
        batch.counted[i] = std::uint8_t((value < wholeRunsBelow(10)) + (value < wholeRunsBelow(100)));
    }
    const auto lastCategory = std::int8_t(lastCategoryCode);
    for (std::size_t i = 0; i < count; ++i) {
        const auto hundred = std::int8_t(batch.hundreds[i]);
        const auto unit = std::int8_t(batch.units[i]);
        const bool tens = batch.counted[i] >= 1;
        const bool hundreds = batch.counted[i] >= 2;
        const bool category = tens & (unit >= 1) & (unit <= lastCategory);
        const bool digit = tens & (unit != excludedDigit);
        const bool letter = hundreds & (hundred >= 1) & (hundred <= lastLetterCode);
        const bool symbol = hundreds & (hundred >= firstSymbolCode) & (hundred <= lastSymbolCode);
        batch.marks[i] = std::uint8_t((category ? 1 << categoryBit | unit << unitShift : 0) | (digit ? 1 << Digit : 0)
                                      | (letter ? 1 << Letter : 0) | (symbol ? 1 << Symbol : 0));
    }
    std::fill_n(batch.marks.begin() + std::ptrdiff_t(count), markSlack, std::uint8_t(0));
}

// The draws of drawByPosition(), made on the kernel source's values in batches:
// calling random() for each of the ten or so values a symbols-mode position
// consumes costs far more than the kernel takes to make them. Each value of a
// batch is first marked with the draws that would accept it; every draw then
// skips straight to the next value marked for it, consuming the ones before
// it as random() would.
class BatchDrawer
{
public:
    BatchDrawer(SystemRandomSource &source, const PasswordOptions &options)
        : m_source(source)
        , m_lastCategory(lastCategoryOf(options))
        , m_excludedDigit(options.excludeDigit && options.excludedDigit >= 0 && options.excludedDigit <= 9
                              ? std::int8_t(options.excludedDigit)
                              : noDigit)
    {
    }

    ~BatchDrawer() { wipe(std::as_writable_bytes(std::span(&m_batch, 1))); }

    BatchDrawer(const BatchDrawer &) = delete;
    BatchDrawer &operator=(const BatchDrawer &) = delete;

    // Fills out, then hands back to the source the values that are still unused.
    void draw(std::span<QChar> out)
    {
        std::size_t next = 0;
        for (QChar &character : out) {
            int category = Digit;
            if (m_lastCategory != Digit) {
                const Found found = find(categoryBit, next);
                category = found.marks >> unitShift;
                next = found.index + 1;
            }
            const std::size_t index = find(category, next).index;
            character = characters[category][m_batch.hundreds[index]];
            next = index + 1;
        }
        m_source.skip(next);
    }

private:
    // The character of each category for an accepted value modulo 100.
    static constexpr auto characters = [] {
        std::array<std::array<QChar, 100>, Symbol + 1> table{};
        for (int code = 0; code < 100; ++code) {
            table[Digit][code] = char16_t(u'0' + code % 10);
            if (code >= 1 && code <= lastLetterCode)
                table[Letter][code] = letterForCode(code);
            if (code >= firstSymbolCode && code <= lastSymbolCode)
                table[Symbol][code] = symbolForCode(code);
        }
        return table;
    }();

    struct Found
    {
        std::size_t index;
        std::uint8_t marks; // all marks of the value at index
    };

    // The first value from next on that carries the mark bit, in this batch
    // or, when it has none, in the batches after it; the values passed over
    // are consumed.
    Found find(int bit, std::size_t next)
    {
        constexpr std::uint64_t everyByte = 0x0101'0101'0101'0101u;
        for (;;) {
            if (next >= m_values.size() / 2)
                next = startBatch();
            std::uint64_t word;
            std::memcpy(&word, m_batch.marks.data() + next, sizeof word);
            const std::uint64_t hits = word & everyByte << bit;
            if (hits != 0) {
                const int skipped =
                    std::endian::native == std::endian::little ? std::countr_zero(hits) : std::countl_zero(hits);
                const int byteShift = std::endian::native == std::endian::little ? skipped & ~7 : 56 - (skipped & ~7);
                return {next + std::size_t(skipped / 8), std::uint8_t(word >> byteShift)};
            }
            next += sizeof word;
        }
    }

    // Consumes the values marked so far, marks the next batch of them and
    // returns the index to go on from.
    std::size_t startBatch()
    {
        m_source.skip(m_values.size() / 2);
        m_values = {}; // stays empty if the kernel fails
        const std::span<const std::byte> pending = m_source.pendingValues();
        m_values = pending.first(std::min(pending.size(), 2 * batchValues));
        mark(m_batch, m_values, m_lastCategory, m_excludedDigit);
        return 0;
    }

    SystemRandomSource &m_source;
    const int m_lastCategory;
    const std::int8_t m_excludedDigit;
    std::span<const std::byte> m_values; // the batch being drawn from
    Batch m_batch;
};

} // namespace

void drawByBatch(SystemRandomSource &source, const PasswordOptions &options, std::span<QChar> out)
{
    BatchDrawer(source, options).draw(out);
}

} // namespace quillmark
