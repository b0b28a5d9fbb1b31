// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The program on a Wayland compositor, for the Weston clipboard test: the
// program's own run (runApplication) with a step before its event loop, as
// the test needs to know the password the window shows without a copy of
// its own.
//
//   quillmark_waylandcopy
//
// shows the window, waits for the keyboard's focus, presses «Сгенерировать»
// with letters and symbols at 16 characters, puts the focus in the output
// box and prints, flushed:
//   shown PASSWORD
// The test then copies with the compositor's keys. At a line (or the end)
// of its standard input the helper closes the window, and the program ends
// as it does when a person closes it.

#include "app/application.h"
#include "tests/support/formdriver.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <cstdlib>

int main()
{
    return quillmark::runApplication([](quillmark::MyForm &form) {
        // Qt 6.4's Wayland plugin does not report activation to QTest; the
        // window's own state follows the keyboard's focus all the same.
        if (!QTest::qWaitFor([&form] { return form.isActiveWindow(); }, 10'000)) {
            std::fprintf(stderr, "quillmark_waylandcopy: the window never had the keyboard's focus\n");
            std::exit(1);
        }
        quillmark::testing::chooseLettersSymbolsAndLength(form, QStringLiteral("16"));
        QTest::mouseClick(quillmark::testing::control<QPushButton>(form, "button1"), Qt::LeftButton);
        auto *output = quillmark::testing::control<quillmark::OutputBox>(form, "textBox2");
        output->setFocus();
        std::printf("shown %s\n", qPrintable(output->toPlainText()));
        std::fflush(stdout);
        // The keys come from the compositor: Qt sets the clipboard with the
        // serial of the last real input event, and Weston refuses serial 0.
        auto *input = new QSocketNotifier(0, QSocketNotifier::Read, &form);
        QObject::connect(input, &QSocketNotifier::activated, &form, &QWidget::close);
    });
}
