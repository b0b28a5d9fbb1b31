// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/securememory.h"

#include <cstring>

namespace quillmark {

// The empty assembly statement claims to read all memory through the
// pointer, so the optimiser must keep the zeros before it; memset itself
// writes a password's megabytes many times faster than a volatile loop of
// single bytes.
void wipe(std::span<std::byte> bytes) noexcept
{
    std::memset(bytes.data(), 0, bytes.size());
    asm volatile("" : : "r"(bytes.data()) : "memory");
}

} // namespace quillmark
