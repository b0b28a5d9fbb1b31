#pragma once

#include "randomsource.h"

#include <array>
#include <cstddef>

namespace quillmark {

// Values from the kernel's generator, fetched a block at a time so that a
// long password costs a handful of system calls. Every block is wiped once
// its values are used, and on destruction.
class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource() = default;
    ~SystemRandomSource() override;
    SystemRandomSource(const SystemRandomSource &) = delete;
    SystemRandomSource &operator=(const SystemRandomSource &) = delete;

    int next() override;

private:
    static constexpr std::size_t blockSize = 4096;

    void refill();

    std::array<std::byte, blockSize> m_block{};
    std::size_t m_position = blockSize;
};

} // namespace quillmark
