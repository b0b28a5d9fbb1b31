// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/passwordoptions.h"

namespace quillmark {

// A position first draws its category (when letters are on), then a code
// within it: a digit 0 to 9, a letter code or a symbol code.
enum Category { Digit = 1, Letter = 2, Symbol = 3 };

constexpr int lastLetterCode = 52;
constexpr int firstSymbolCode = 53;
constexpr int lastSymbolCode = 57;

// Letter codes 1 to 26 are a to z, 27 to 52 are A to Z.
constexpr char16_t letterForCode(int code)
{
    return code <= 26 ? char16_t(u'a' + code - 1) : char16_t(u'A' + code - 27);
}

constexpr char16_t symbolForCode(int code)
{
    constexpr char16_t symbolTable[] = u"/*+-_";
    return symbolTable[code - firstSymbolCode];
}

// The highest category the options allow; the category draw runs from Digit
// to it. Symbols count only together with letters.
constexpr int lastCategoryOf(const PasswordOptions &options)
{
    return !options.useLetters ? Digit : !options.useSymbols ? Letter : Symbol;
}

} // namespace quillmark
