#pragma once

#include "ui/failuredialog.h"

#include <QString>

#include <exception>

namespace quillmark {

// Wraps a handler for connect(): an exception must never cross Qt's signal
// dispatch, so a failure ends the handler and goes to the failure dialog.
template <typename Window>
auto guarded(Window *window, void (Window::*handler)())
{
    return [window, handler] {
        try {
            (window->*handler)();
        } catch (const std::exception &failure) {
            showFailureDialog(window, QString::fromUtf8(failure.what()));
        } catch (...) {
            showFailureDialog(window, QStringLiteral("Неизвестная ошибка."));
        }
    };
}

} // namespace quillmark
