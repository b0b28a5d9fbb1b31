// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/application.h"

#include "app/displayloss.h"
#include "app/messagerouter.h"
#include "app/platformallowlist.h"
#include "app/platformnames.h"
#include "app/startupguard.h"
#include "app/usernotice.h"
#include "ui/messages.h"
#include "ui/myform.h"
#include "ui/windowicon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstdlib>
#include <span>

namespace quillmark {

namespace {

// Refused before Qt loads the plugin, so none of its code runs: vnc and
// tuiotouch would listen on the network as soon as they stood.
bool pluginIsRefused()
{
    if (const QStringList refused = refusedPlatforms(qEnvironmentVariable("QT_QPA_PLATFORM")); !refused.isEmpty()) {
        tellUser(platformsRefusedSentence(refused));
        return true;
    }
    if (const QStringList refused = refusedInputPlugins(qEnvironmentVariable("QT_QPA_GENERIC_PLUGINS"));
        !refused.isEmpty()) {
        tellUser(inputPluginsRefusedSentence(refused));
        return true;
    }
    return false;
}

// The guard ends as soon as the application object stands. That object is
// built straight into the caller's, as QApplication can be neither copied
// nor moved.
QApplication makeApplication()
{
    // The program takes no command-line options, and Qt must not act on any
    // either (-style, -platform, -plugin, -reverse ...): it sees only its own.
    static const std::span<char *> arguments = qtArguments();
    static int argumentCount = int(arguments.size());
    // Nor is it managed: it keeps nothing to restore, and Qt's xcb plugin
    // would connect to whatever SESSION_MANAGER names, over TCP too, and wait
    // there for an answer before the window could show.
    qunsetenv("SESSION_MANAGER");
    const StartupGuard guard;
    return QApplication(argumentCount, arguments.data());
}

// The whole window is Russian, so Qt's own words in it (the text boxes' and
// the spinner's context menus) are too, whatever the user's locale. Without
// the translations installed they stay English; nothing else depends on them.
void loadQtTranslations(QTranslator &translator)
{
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

int showWindow(const std::function<void(MyForm &)> &beforeLoop)
{
    MyForm window;
    window.show();
    if (beforeLoop)
        beforeLoop(window);
    return QApplication::exec();
}

} // namespace

int runApplication(const std::function<void(MyForm &)> &beforeLoop)
{
    if (pluginIsRefused())
        return EXIT_FAILURE;
    const MessageRule displayLoss(reportDisplayLoss);
    QApplication application = makeApplication();
    // Wayland compositors find the window's menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMARK_ID));
    QTranslator qtTranslations;
    loadQtTranslations(qtTranslations);

    // Only a broken build lacks the icon; it is told like any other start
    // that cannot open the window.
    try {
        return showWindow(beforeLoop);
    } catch (const IconError &error) {
        tellUser(iconFailureMessage(error.defect()));
        return EXIT_FAILURE;
    }
}

} // namespace quillmark
