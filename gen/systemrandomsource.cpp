#include "systemrandomsource.h"

#include "systementropy.h"

namespace quillmark {

SystemRandomSource::~SystemRandomSource()
{
    wipe(m_block);
}

int SystemRandomSource::next()
{
    if (m_position == m_block.size())
        refill();
    const auto low = std::to_integer<unsigned>(m_block[m_position]);
    const auto high = std::to_integer<unsigned>(m_block[m_position + 1]);
    m_position += 2;
    // Two bytes give 16 uniform bits; dropping the top one leaves 0..32767.
    return static_cast<int>((high << 8 | low) & unsigned(maxValue));
}

void SystemRandomSource::refill()
{
    wipe(m_block);
    m_position = m_block.size();
    fillFromSystemEntropy(m_block);
    m_position = 0;
}

} // namespace quillmark
