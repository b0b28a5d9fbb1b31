// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systemrandomsource.h"

#include "gen/securememory.h"
#include "gen/systementropy.h"

namespace quillmark {

SystemRandomSource::~SystemRandomSource()
{
    wipe(m_block);
}

int SystemRandomSource::next()
{
    if (m_position >= m_block.size())
        refill();
    const int value = valueAt(m_block, m_position / 2);
    m_position += 2;
    return value;
}

std::span<const std::byte> SystemRandomSource::pendingValues()
{
    if (m_position >= m_block.size())
        refill();
    return std::span(m_block).subspan(m_position);
}

void SystemRandomSource::skip(std::size_t count)
{
    m_position += 2 * count;
}

// The kernel's bytes overwrite the used ones; zeros do only when it fails,
// which keeps a long password from paying for a wipe of every block.
void SystemRandomSource::refill()
{
    m_position = m_block.size();
    try {
        fillFromSystemEntropy(m_block);
    } catch (...) {
        wipe(m_block);
        throw;
    }
    m_position = 0;
}

} // namespace quillmark
