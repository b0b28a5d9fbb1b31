// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

class QString;
class QWidget;

namespace quillmark {

// Shows a failure that ended a handler, modal over window. The continue
// button leaves the window as the handler left it; the quit button ends the
// program normally, through the end of the event loop.
void showFailureDialog(QWidget *window, const QString &message);

} // namespace quillmark
