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
