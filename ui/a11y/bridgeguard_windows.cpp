// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/bridgeguard.h"

namespace quillmark {

void guardBridgeCalls() { }

QRect inScreenPixels(const QRect &rect, const QWidget &)
{
    return rect;
}

} // namespace quillmark
