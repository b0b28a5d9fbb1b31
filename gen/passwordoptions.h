// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// What the option controls say at the moment of a press.
struct PasswordOptions
{
    bool excludeDigit = false; // one digit never appears
    bool useLetters = false;   // a to z and A to Z besides digits
    bool useSymbols = false;   // / * + - _ besides digits; counts only with letters
    int excludedDigit = 0;     // 0 to 9, read only when excludeDigit is on
};

} // namespace quillmark
