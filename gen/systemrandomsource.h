// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillmark {

// Uniform 32-bit words from the kernel's generator, fetched a block at a
// time so that a long password costs a handful of system calls. Once its
// words are used a block is overwritten by the next one, or by zeros when
// the kernel fails; it is wiped on destruction.
class SystemRandomSource final
{
public:
    SystemRandomSource() = default;
    ~SystemRandomSource();
    SystemRandomSource(const SystemRandomSource &) = delete;
    SystemRandomSource &operator=(const SystemRandomSource &) = delete;

    static constexpr std::size_t blockBytes = 4096;

    // The next four bytes of the block, in the machine's byte order. Inline,
    // as a long password takes hundreds of thousands.
    std::uint32_t nextWord()
    {
        if (m_position == m_block.size())
            refill();
        std::uint32_t word;
        std::memcpy(&word, m_block.data() + m_position, sizeof word);
        m_position += sizeof word;
        return word;
    }

private:
    void refill();

    std::array<std::byte, blockBytes> m_block{};
    std::size_t m_position = blockBytes;
};

} // namespace quillmark
