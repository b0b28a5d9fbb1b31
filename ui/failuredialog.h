// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QWidget;

namespace quillmark {

// Shows a failure that ended a handler, modal over window. The continue
// button leaves the window as the handler left it; the quit button ends the
// program normally, through the end of the event loop. A screen reader
// speaks spoken in place of message, if given.
void showFailureDialog(QWidget *window, const QString &message, const QString &spoken = QString());

} // namespace quillmark
