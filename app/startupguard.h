// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/messagerouter.h"

#include <QtGlobal>

namespace quillmark {

// Stands while the QApplication is built. When Qt cannot start a platform
// plugin (no display, a display that does not answer, a plugin that does
// not load), it reports that with qFatal from inside the constructor and
// aborts. Under the guard the process instead ends with status 1 and one
// Russian sentence on standard error saying what to set.
//
// Qt's platform messages (categories qt.qpa.*, and the Wayland plugin's
// uncategorised one about its display) are what tell the failure apart:
// X11 or Wayland display not named or not answering, or a plugin that does
// not load. So the guard holds them back: a failed start shows the sentence
// alone, any other start gets them when the guard ends. Every other message
// goes on at once, except Qt's notice that it has switched a non-UTF-8
// locale to UTF-8. Logging rules that silence qt.qpa.* leave Qt's own abort.
class StartupGuard
{
public:
    StartupGuard();
    ~StartupGuard();
    Q_DISABLE_COPY_MOVE(StartupGuard)

private:
    const MessageRule m_rule;
};

} // namespace quillmark
