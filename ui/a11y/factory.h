// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// What the accessibility bridge reports of the window, corrected where Qt
// reports it wrongly or not at all (see docs/accessibility.md). Each
// correction is still needed on Qt 6.8: the reader test fails on 6.4 and on
// 6.8 alike without any one of them.

// Installs the one factory that puts our interface in front of Qt's for
// every widget asked about after (ui/a11y/widgetaccessible.h), with the line
// edits' text held to the text (ui/a11y/boundedtext.h), and on Qt 6.4 gives
// the announcer's notification its interfaces (ui/a11y/announcer.h); the
// bridge's own text calls are guarded too (ui/a11y/bridgeguard.h).
// Once per process; later calls do nothing.
void installAccessibleInterfaces();

} // namespace quillmark
