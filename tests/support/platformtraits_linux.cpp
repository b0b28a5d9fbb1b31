// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/platformtraits.h"

namespace quillmark::testing {

bool dragEndsUnanswered()
{
    return true;
}

} // namespace quillmark::testing
