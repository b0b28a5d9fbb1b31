#include "app/application.h"

#include "ui/myform.h"

#include <QApplication>

namespace quillmark {

int runApplication(const std::function<void(MyForm &)> &beforeLoop)
{
    // The program takes no command-line options, and Qt must not act on any
    // either (-style, -platform, -reverse ...): it sees only a program name.
    static char programName[] = "quillmark";
    static char *qtArguments[] = {programName, nullptr};
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, qtArguments);
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmark"));

    MyForm window;
    window.show();
    if (beforeLoop)
        beforeLoop(window);
    return application.exec();
}

} // namespace quillmark
