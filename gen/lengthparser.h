#pragma once

#include <QtGlobal>

class QLocale;
class QString;

namespace quillmark {

// The longest password the window will make: one write of this many
// characters into the output box still shows within half a second.
inline constexpr qint32 maxPasswordLength = 1'000'000;

// Reads the length box's text as a number in the locale's format and
// truncates it toward zero. Accepted: optional white space, an optional sign,
// digits with the locale's group separator allowed after the first one, an
// optional decimal separator with more digits, at least one digit in all, an
// optional exponent (e or E, optional sign, digits), optional white space.
// Where the locale groups with a space, a plain, no-break or narrow no-break
// space all group. Where its signs are not the ASCII ones (a Unicode minus,
// direction marks), '-' and '+' are signs too and direction marks around a
// sign are skipped.
// Zero and negative lengths are valid. Throws GenerationError, its detail the
// text as given, when the text is blank, is no such number, lies outside the
// 32-bit range or exceeds maxPasswordLength.
qint32 parseLength(const QString &text, const QLocale &locale);

// A length as the locale writes it, where parseLength reads that back as the
// same length; else in plain ASCII digits (a locale with digits of its own).
QString lengthText(qint32 length, const QLocale &locale);

} // namespace quillmark
