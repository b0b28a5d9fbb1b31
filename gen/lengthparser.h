// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QLocale;
class QString;

namespace quillmark {

// The longest password the window will make: one write of this many
// characters into the output box still shows within half a second.
inline constexpr qint32 maxPasswordLength = 1'000'000;

// Reads the length box's text as a number in the locale's format (sign, group
// and decimal separators, exponent, white space around it) and truncates it
// toward zero; the grammar and why it is this lenient: docs/design.md. Where
// the locale's signs are not ASCII (a Unicode minus, direction marks), '-' and
// '+' are signs too; where it groups with a space, any of the three spaces
// groups, and where it groups with U+2019, the ASCII apostrophe too. Zero and
// negative lengths are valid. Throws GenerationError, its detail the text as
// given, when the text is blank, is no such number, lies outside the 32-bit
// range or exceeds maxPasswordLength.
qint32 parseLength(const QString &text, const QLocale &locale);

// A length as the locale writes it, where parseLength reads that back as the
// same length; else in plain ASCII digits (a locale with digits of its own).
QString lengthText(qint32 length, const QLocale &locale);

} // namespace quillmark
