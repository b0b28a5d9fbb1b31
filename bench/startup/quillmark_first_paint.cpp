// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Quillmark's own start-up and window, ended after the window's first paint,
// so that a timed run stops where the user first sees the window.
#include "app/application.h"
#include "firstpaintquit.h"
#include "ui/myform.h"

int main()
{
    return quillmark::runApplication([](quillmark::MyForm &window) { new quillmark::startup::FirstPaintQuit(window); });
}
