#include "app/application.h"

#include "app/processhardening.h"
#include "app/startupguard.h"
#include "ui/myform.h"

#include <QApplication>

namespace quillmark {

namespace {

// The guard ends as soon as the application object stands. That object is
// built straight into the caller's, as QApplication can be neither copied
// nor moved.
QApplication makeApplication()
{
    // The program takes no command-line options, and Qt must not act on any
    // either (-style, -platform, -reverse ...): it sees only a program name.
    static char programName[] = "quillmark";
    static char *qtArguments[] = {programName, nullptr};
    static int qtArgumentCount = 1;
    const StartupGuard guard;
    return QApplication(qtArgumentCount, qtArguments);
}

} // namespace

int runApplication(const std::function<void(MyForm &)> &beforeLoop)
{
    QApplication application = makeApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmark"));
    // Before any window: the password must never be readable from outside.
    hardenProcess();

    MyForm window;
    window.show();
    if (beforeLoop)
        beforeLoop(window);
    return application.exec();
}

} // namespace quillmark
