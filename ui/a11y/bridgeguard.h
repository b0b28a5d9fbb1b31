// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QWidget;

namespace quillmark {

// Where the platform's accessibility bridge itself goes wrong. On Linux that
// is Qt's AT-SPI bridge (bridgeguard_linux.cpp); Windows' UI Automation
// asks the accessible interfaces for everything and scales their extents to
// the screen itself, so there both are left as Qt has them.

// Answers the AT-SPI text calls that Qt's accessibility bridge answers
// before it asks any accessible interface, and badly. Takes effect whenever
// the bridge is or becomes active; once per process.
void guardBridgeCalls();

// rect, an accessible interface's extents as Qt keeps them, as the bridge
// must report them: in the screen's pixels.
QRect inScreenPixels(const QRect &rect, const QWidget &widget);

} // namespace quillmark
