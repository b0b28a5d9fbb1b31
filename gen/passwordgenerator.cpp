// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/passwordgenerator.h"

#include "gen/batchdrawer.h"
#include "gen/positiondrawer.h"

#include <algorithm>
#include <cstddef>

namespace quillmark {

namespace {

// Sizes the buffer up front and lets a drawer fill it in place, so the characters go straight into
// memory that is wiped before it is freed. A negative length is clamped before the cast, which
// would turn -1 into an enormous size.
PasswordBuffer bufferFor(qint32 length)
{
    return PasswordBuffer(std::size_t(std::max(length, 0)));
}

} // namespace

PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options)
{
    PasswordBuffer password = bufferFor(length);
    // If the source throws, unwinding destroys the buffer and so wipes it.
    drawByPosition(source, options, password.characters());
    return password;
}

PasswordBuffer makePasswordByBatch(SystemRandomSource &source, qint32 length, const PasswordOptions &options)
{
    PasswordBuffer password = bufferFor(length);
    drawByBatch(source, options, password.characters());
    return password;
}

} // namespace quillmark
