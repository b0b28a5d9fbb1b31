// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Prints, as a Markdown table, the strength in bits of a 16-character password
// in each mode: the naive figure length * log2(alphabet size), as if every
// character were equally likely, beside the Shannon and min-entropy that the
// generator's drawing rules give.

#include "gen/passwordgenerator.h"
#include "gen/strength.h"

#include <cmath>
#include <cstdio>

int main()
{
    constexpr qint32 length = 16;
    struct Mode
    {
        const char *name;
        quillmark::PasswordOptions options;
    };
    constexpr Mode modes[] = {
        {"digits", {}},
        {"digits, one excluded", {.excludeDigit = true}},
        {"digits and letters", {.useLetters = true}},
        {"digits and letters, one digit excluded", {.excludeDigit = true, .useLetters = true}},
        {"digits, letters and symbols", {.useLetters = true, .useSymbols = true}},
        {"the same, one digit excluded", {.excludeDigit = true, .useLetters = true, .useSymbols = true}},
    };

    std::printf("| mode (%d characters) | naive %d·log2(alphabet) | Shannon | min-entropy |\n", length, length);
    std::printf("|---|---:|---:|---:|\n");
    for (const Mode &mode : modes) {
        const quillmark::PasswordStrength strength = quillmark::passwordStrength(mode.options, length);
        std::printf("| %s | %.1f | %.1f | %.1f |\n", mode.name,
                    length * std::log2(quillmark::alphabetSize(mode.options)), strength.shannonBits,
                    strength.minEntropyBits);
    }
    return 0;
}
