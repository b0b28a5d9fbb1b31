// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/systemerrors.h"

#include <cstring>

namespace quillmark {

// Asks glibc 2.32 or later for the name; a null answer, or another C library, falls through to the
// decimal number.
QString errorCodeName(int code)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    if (const char *name = strerrorname_np(code))
        return QString::fromLatin1(name);
#endif
    return QString::number(code);
}

} // namespace quillmark
