#pragma once

#include "gen/passwordoptions.h"
#include "gen/securememory.h"

#include <QtGlobal>

class QLocale;
class QString;

namespace quillmark {

class RandomSource;
class SystemRandomSource;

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
// The same characters from the same values, drawn in batches from the kernel
// source's blocks: the window's path.
GeneratedPassword generatePassword(SystemRandomSource &source, const QString &lengthText,
                                   const QLocale &locale, const PasswordOptions &options);

// The drawing alone, for a length already read: position by position through
// random(), or in batches when the source is the kernel's.
PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options);
PasswordBuffer makePassword(SystemRandomSource &source, qint32 length, const PasswordOptions &options);

} // namespace quillmark
