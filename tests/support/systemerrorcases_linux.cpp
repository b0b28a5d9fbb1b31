// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/systemerrorcases.h"

#include <array>
#include <cerrno>

namespace quillmark::testing {

// An errno by its symbolic name where the C library knows one.
std::span<const SystemErrorCase> systemErrorCases()
{
    static constexpr std::array cases{
        SystemErrorCase{"known code", EIO, "EIO"},
        SystemErrorCase{"code without a name", 4242, "4242"},
    };
    return cases;
}

} // namespace quillmark::testing
