#pragma once

#include "gen/passwordoptions.h"
#include "gen/securememory.h"

#include <QtGlobal>

namespace quillmark {

class RandomSource;
class SystemRandomSource;

// A password of length characters (none when length <= 0): position by
// position through random(), or in batches from the kernel source's blocks,
// the same characters from the same values. Throws GenerationError when the
// source fails.
PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options);
PasswordBuffer makePassword(SystemRandomSource &source, qint32 length, const PasswordOptions &options);

} // namespace quillmark
