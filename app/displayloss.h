// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace quillmark {

// A rule for the whole run (app/messagerouter.h). When the X server or the
// Wayland compositor goes away, Qt logs that in English and ends the process
// with status 1; under this rule the user reads one Russian sentence in its
// place, and the process ends with status 1 at once. It takes no other
// message.
bool reportDisplayLoss(QtMsgType type, const QMessageLogContext &context, const QString &text);

} // namespace quillmark
