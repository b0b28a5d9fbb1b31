// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/positiondrawer.h"

#include "gen/charactercodes.h"
#include "gen/random.h"

namespace quillmark {

namespace {

// Turns source values into characters: the options are reduced once to a last category and a digit
// exclusion, then each position draws its category and after it a character. Both draws take from
// the same source, so their order decides which characters a given sequence of values yields.
class PositionDrawer
{
public:
    PositionDrawer(RandomSource &source, const PasswordOptions &options)
        : m_source(source)
        , m_lastCategory(lastCategoryOf(options))
        , m_excludeDigit(options.excludeDigit)
        , m_excludedDigit(options.excludedDigit)
    {
    }

    QChar draw()
    {
        switch (drawCategory()) {
        case Letter:
            return letterForCode(random(m_source, 1, lastLetterCode));
        case Symbol:
            return symbolForCode(random(m_source, firstSymbolCode, lastSymbolCode));
        }
        return QChar(u'0' + drawDigit());
    }

private:
    // With digits alone no value is spent on the category.
    int drawCategory() { return m_lastCategory == Digit ? Digit : random(m_source, Digit, m_lastCategory); }

    // An excluded digit is drawn again, not replaced by a neighbour, so the other nine stay
    // equally likely.
    int drawDigit() { return m_excludeDigit ? random(m_source, 0, 9, m_excludedDigit) : random(m_source, 0, 9); }

    RandomSource &m_source;
    const int m_lastCategory;
    const bool m_excludeDigit;
    const int m_excludedDigit;
};

} // namespace

void drawByPosition(RandomSource &source, const PasswordOptions &options, std::span<QChar> out)
{
    PositionDrawer drawer(source, options);
    for (QChar &character : out)
        character = drawer.draw();
}

} // namespace quillmark
