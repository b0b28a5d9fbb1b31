// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// The six modes the window's options make, as every benchmark names them.
#include "gen/passwordoptions.h"

#include <array>

namespace quillmark::bench {

// The digit left out in the modes with exclusion.
inline constexpr int excludedDigit = 7;

struct Mode
{
    const char *name;
    PasswordOptions options;
};

inline constexpr std::array<Mode, 6> modes = {{
    {"digits", {}},
    {"digits-excluded", {.excludeDigit = true, .excludedDigit = excludedDigit}},
    {"letters", {.useLetters = true}},
    {"letters-excluded", {.excludeDigit = true, .useLetters = true, .excludedDigit = excludedDigit}},
    {"symbols", {.useLetters = true, .useSymbols = true}},
    {"symbols-excluded",
     {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = excludedDigit}},
}};

} // namespace quillmark::bench
