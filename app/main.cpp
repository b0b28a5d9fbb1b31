#include "myform.h"

#include <QApplication>

int main(int, char **)
{
    // The program takes no command-line options, and Qt must not act on any
    // either (-style, -platform, -reverse ...): it sees only a program name.
    static char programName[] = "quillmark";
    static char *qtArguments[] = {programName, nullptr};
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, qtArguments);

    quillmark::MyForm window;
    window.show();
    return application.exec();
}
