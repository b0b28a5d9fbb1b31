// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

namespace quillmark {

class MyForm;

// The whole run of the program: the application object, the window, the
// event loop, and the window's destruction after the loop has returned,
// also when it ends by an exception. beforeLoop sees the window once it is
// shown; the program itself passes nothing.
int runApplication(const std::function<void(MyForm &)> &beforeLoop = {});

} // namespace quillmark
