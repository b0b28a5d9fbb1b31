#pragma once

#include "gen/passwordbuffer.h"

#include <QtGlobal>

class QLocale;
class QString;

namespace quillmark {

class RandomSource;

// What the option controls say at the moment of a press.
struct PasswordOptions
{
    bool excludeDigit = false; // one digit never appears
    bool useLetters = false;   // a to z and A to Z besides digits
    bool useSymbols = false;   // / * + - _ besides digits; counts only with letters
    int excludedDigit = 0;     // 0 to 9, read only when excludeDigit is on
};

struct GeneratedPassword
{
    qint32 length = 0;     // the length read from the text; may be zero or negative
    PasswordBuffer text;   // empty unless length >= 1
};

// One press: reads the length from lengthText under locale, then draws every
// position from source. Throws GenerationError when the length text is
// rejected (nothing is drawn then) or the source fails.
GeneratedPassword generatePassword(RandomSource &source, const QString &lengthText,
                                   const QLocale &locale, const PasswordOptions &options);

// The position loop alone, for a length already read.
PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options);

} // namespace quillmark
