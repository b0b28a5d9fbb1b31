// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "gen/generationerror.h"
#include "ui/failuredialog.h"
#include "ui/messages.h"

#include <QString>

#include <exception>
#include <new>

namespace quillmark {

// Wraps a handler for connect(): an exception must never cross Qt's signal
// dispatch, so a failure ends the handler and goes to the failure dialog.
// A generation failure and a lack of memory are worded for the user here;
// any other exception already carries its sentence in what().
template <typename Window>
auto guarded(Window *window, void (Window::*handler)())
{
    return [window, handler] {
        try {
            (window->*handler)();
        } catch (const GenerationError &failure) {
            showFailureDialog(window, failureMessage(failure), spokenFailureMessage(failure));
        } catch (const std::bad_alloc &) {
            showFailureDialog(window, pressOutOfMemoryMessage());
        } catch (const std::exception &failure) {
            showFailureDialog(window, QString::fromUtf8(failure.what()));
        } catch (...) {
            showFailureDialog(window, unknownFailureMessage());
        }
    };
}

} // namespace quillmark
