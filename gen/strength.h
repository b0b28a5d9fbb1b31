// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace quillmark {

struct PasswordOptions;

// How hard a password of given options and length is to guess, in bits,
// worked out from the rules of drawing alone, never from a drawn password.
struct PasswordStrength
{
    double minEntropyBits = 0; // -log2 of the chance of the likeliest password
    double shannonBits = 0;    // the mean of -log2 of a password's chance
};

// Zeros when length <= 0.
PasswordStrength passwordStrength(const PasswordOptions &options, qint32 length);

// How many different characters a position can hold under options.
int alphabetSize(const PasswordOptions &options);

} // namespace quillmark
