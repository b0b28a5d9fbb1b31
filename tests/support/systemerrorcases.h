// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <span>

namespace quillmark::testing {

// A system error code and how the user's sentence names it, on this
// platform (systemerrorcases_linux.cpp, systemerrorcases_windows.cpp).
struct SystemErrorCase
{
    const char *row;
    int code;
    const char *name;
};

std::span<const SystemErrorCase> systemErrorCases();

} // namespace quillmark::testing
