// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace quillmark {

// Stands for the whole run. When the X server or the Wayland compositor goes
// away, Qt logs that in English and ends the process with status 1; under
// the reporter the user reads one Russian sentence in its place, and the
// process ends with status 1 at once. Every other message goes on to the
// handler that was installed before.
class DisplayLossReporter
{
public:
    DisplayLossReporter();
    ~DisplayLossReporter();
    Q_DISABLE_COPY_MOVE(DisplayLossReporter)
};

} // namespace quillmark
