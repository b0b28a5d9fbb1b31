// The window on a Wayland compositor, for the Weston clipboard test: the
// real window, run in a helper, since the test needs to know the password
// the window shows without a copy of its own.
//
//   quillmark_waylandcopy
//
// shows the window, waits for the keyboard's focus, presses «Сгенерировать»
// with letters and symbols at 16 characters, puts the focus in the output
// box and prints, flushed:
//   shown PASSWORD
// The test then copies with the compositor's keys. At a line (or the end)
// of its standard input the helper closes the window, which takes back what
// the clipboard holds of it, lets the compositor hear of it, prints
// "closed" and ends with status 0.

#include "tests/support/formdriver.h"
#include "ui/myform.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    auto form = std::make_unique<quillmark::MyForm>();
    form->show();
    // Qt 6.4's Wayland plugin does not report activation to QTest; the
    // window's own state follows the keyboard's focus all the same.
    if (!QTest::qWaitFor([&form] { return form->isActiveWindow(); }, 10'000)) {
        std::fprintf(stderr, "quillmark_waylandcopy: the window never had the keyboard's focus\n");
        return 1;
    }
    quillmark::testing::chooseLettersSymbolsAndLength(*form, QStringLiteral("16"));
    QTest::mouseClick(quillmark::testing::control<QPushButton>(*form, "button1"), Qt::LeftButton);
    auto *output = quillmark::testing::control<QPlainTextEdit>(*form, "textBox2");
    output->setFocus();
    std::printf("shown %s\n", qPrintable(output->toPlainText()));
    std::fflush(stdout);

    // The keys come from the compositor: Qt sets the clipboard with the
    // serial of the last real input event, and Weston refuses serial 0.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    QApplication::exec();
    form.reset();
    QTest::qWait(200);
    std::printf("closed\n");
    std::fflush(stdout);
    return 0;
}
