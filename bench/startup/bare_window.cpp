// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The least a Qt Widgets program does to show a window of Quillmark's size:
// one label, shown, and gone after its first paint.
#include "firstpaintquit.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(303, 440);
    QLabel label(QStringLiteral("Генератор паролей"), &window);
    new quillmark::startup::FirstPaintQuit(window);
    window.show();
    return application.exec();
}
