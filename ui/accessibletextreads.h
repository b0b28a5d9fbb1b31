// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quillmark {

// Qt's accessibility bridge copies and cuts for a screen reader (AT-SPI
// CopyText, CutText) by reading the text through the control's accessible
// text interface and handing that very string to QClipboard::setText().
// Tells onRead of each text read out of control that way, before the
// reader has it. Call it in control's constructor, before the bridge first
// asks about control; control's accessible interface stays the one the
// window's (see accessibility.h) otherwise.
void reportAccessibleTextReads(QWidget *control, std::function<void(const QString &)> onRead);

} // namespace quillmark
