// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/randomsource.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace quillmark {

// Values from the kernel's generator, fetched a block at a time so that a
// long password costs a handful of system calls. Once its values are used a
// block is overwritten by the next one, or by zeros when the kernel fails;
// it is wiped on destruction.
class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource() = default;
    ~SystemRandomSource() override;
    SystemRandomSource(const SystemRandomSource &) = delete;
    SystemRandomSource &operator=(const SystemRandomSource &) = delete;

    int next() override;

    // Values in a block, two bytes each.
    static constexpr std::size_t blockValues = 2048;

    // For callers that look at many values before deciding how many they
    // use: the bytes of the values not yet handed out, fetching a new block
    // first when there are none; valueAt() reads them as next() would.
    // skip(count) then hands out the first count of them, exactly as count
    // calls of next() would have.
    std::span<const std::byte> pendingValues();
    void skip(std::size_t count);

    // Two bytes, low one first, give 16 uniform bits; dropping the top one
    // leaves 0..32767. Read as one 16-bit word, which vectorises.
    static int valueAt(std::span<const std::byte> bytes, std::size_t index)
    {
        std::uint16_t pair;
        std::memcpy(&pair, bytes.data() + 2 * index, sizeof pair);
        if constexpr (std::endian::native == std::endian::big)
            pair = std::uint16_t(pair << 8 | pair >> 8);
        return static_cast<int>(pair & unsigned(maxValue));
    }

private:
    void refill();

    std::array<std::byte, 2 * blockValues> m_block{};
    std::size_t m_position = 2 * blockValues;
};

} // namespace quillmark
