// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/systemerrorcases.h"

#include <array>

namespace quillmark::testing {

// An NTSTATUS in hexadecimal, eight digits, as Microsoft's pages list them.
std::span<const SystemErrorCase> systemErrorCases()
{
    static constexpr std::array cases{
        SystemErrorCase{"error status", int(0xC0000001), "0xC0000001"},
        SystemErrorCase{"short code, padded", 0x102, "0x00000102"},
    };
    return cases;
}

} // namespace quillmark::testing
