// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/application.h"
#include "app/platformallowlist.h"
#include "app/processhardening.h"
#include "app/startupguard.h"
#include "tests/support/noticeanswerer.h"
#include "tests/support/offscreen.h"
#include "tests/support/pluginrequests.h"
#include "tests/support/windowresources.h"
#include "ui/myform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#ifdef __linux__
#include <sys/prctl.h>
#endif

using quillmark::MyForm;
using quillmark::runApplication;

// Counts how often a window and one of its controls are destroyed.
struct DestructionCount
{
    int window = 0;
    int control = 0;

    void watch(MyForm &form)
    {
        QObject::connect(&form, &QObject::destroyed, [this] { ++window; });
        QObject::connect(form.findChild<QWidget *>(QStringLiteral("button1")), &QObject::destroyed,
                         [this] { ++control; });
    }
};

#ifdef __linux__
// The first line of a /proc/self file that starts with key, split at white
// space, the key's own words included.
QStringList procFields(const QString &file, const QString &key)
{
    QFile proc(QStringLiteral("/proc/self/") + file);
    if (!proc.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString &line : QString::fromUtf8(proc.readAll()).split(u'\n')) {
        if (line.startsWith(key))
            return line.simplified().split(u' ');
    }
    return {};
}

// What the kernel shows of the process's guard against core files and
// other processes' readers.
struct ProcessState
{
    int dumpable = -1;
    QStringList coreLimits;
    QString effectiveUid;
    uint statusOwner = 0;

    static ProcessState read()
    {
        ProcessState state;
        state.dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        // "Max core file size  SOFT  HARD  bytes"
        state.coreLimits = procFields(QStringLiteral("limits"), QStringLiteral("Max core file size")).mid(4, 2);
        // "Uid: REAL EFFECTIVE SAVED FILESYSTEM"
        state.effectiveUid = procFields(QStringLiteral("status"), QStringLiteral("Uid:")).value(2);
        state.statusOwner = QFileInfo(QStringLiteral("/proc/self/status")).ownerId();
        return state;
    }
};
#endif

// The texts of the context menu that a right click in the middle of widget
// opens, read while it is open and then closed; separators are left out.
QStringList contextMenuTexts(QWidget *widget)
{
    QStringList texts;
    bool read = false;
    // Runs in the menu's own loop where it has one (the spinner's), else once
    // the event has returned.
    QTimer::singleShot(0, widget, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    texts.append(action->text());
            }
            menu->close();
        }
        read = true;
    });
    // The click goes to what lies under the pointer (a text box's viewport,
    // the spinner's edit) and on up to the widget that has a menu.
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre) ? widget->childAt(centre) : widget;
    const QPoint inside = target->mapFrom(widget, centre);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
    QCoreApplication::sendEvent(target, &click);
    if (!QTest::qWaitFor([&read] { return read; }))
        return {};
    return texts;
}

// What reached the message handler installed before the guard.
QStringList passedOn;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    passedOn.append(text);
}

class TestApplication : public QObject
{
    Q_OBJECT

public:
    static void initMain() { quillmark::testing::preferOffscreenPlatform(); }

#ifdef __linux__
    ProcessState atStart;
#endif

private slots:
    void initTestCase();
    void hardeningClosesTheProcess();
    void closingTheWindowEndsTheRun();
    void windowIsDestroyedOnceWhenTheRunFails();
    void missingIconEndsTheStart();
    void guardHoldsBackTheLocaleNoticeAlone();
    void platformsOutsideTheListAreRefused_data();
    void platformsOutsideTheListAreRefused();
    void inputPluginsOutsideTheListAreRefused_data();
    void inputPluginsOutsideTheListAreRefused();
    void refusedPluginOpensNothing_data();
    void refusedPluginOpensNothing();
    void qtMenusAreRussianInEveryLocale_data();
    void qtMenusAreRussianInEveryLocale();
};

void TestApplication::initTestCase()
{
#ifdef __linux__
    atStart = ProcessState::read();
#endif
}

void TestApplication::hardeningClosesTheProcess()
{
#ifndef __linux__
    QSKIP("The program closes itself this way on Linux only.");
#else
    // Otherwise reading the flag back would show nothing.
    QCOMPARE(atStart.dumpable, 1);
    // Started by ctest, or by a debugger, nothing traces it from outside.
    QVERIFY(quillmark::hardenProcess());
    const ProcessState hardened = ProcessState::read();
    QCOMPARE(hardened.dumpable, 0);
    QCOMPARE(hardened.coreLimits, QStringList({QStringLiteral("0"), QStringLiteral("0")}));
    // /proc/self/status has no dumpable line. What shows it there is that the
    // kernel hands the /proc files of a process that is not dumpable to root,
    // while the Uid line still names the user whose they were at the start.
    // Run as root, the owner tells nothing.
    QVERIFY(!hardened.effectiveUid.isEmpty());
    QCOMPARE(hardened.statusOwner, 0u);
    if (hardened.effectiveUid != QLatin1String("0"))
        QCOMPARE(atStart.statusOwner, hardened.effectiveUid.toUInt());
#endif
}

void TestApplication::closingTheWindowEndsTheRun()
{
    DestructionCount destroyed;
    bool shownLeftToRight = false;
    const int exitCode = runApplication([&](MyForm &form) {
        destroyed.watch(form);
        shownLeftToRight = form.isVisible() && QGuiApplication::layoutDirection() == Qt::LeftToRight;
        QTimer::singleShot(0, &form, [&form] { form.close(); });
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(shownLeftToRight);
    QCOMPARE(destroyed.window, 1);
    QCOMPARE(destroyed.control, 1);
    QVERIFY(!QCoreApplication::instance());
}

void TestApplication::windowIsDestroyedOnceWhenTheRunFails()
{
    DestructionCount destroyed;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runApplication([&](MyForm &form) {
                                 destroyed.watch(form);
                                 throw std::runtime_error("failure inside the run");
                             }));
    QCOMPARE(destroyed.window, 1);
    QCOMPARE(destroyed.control, 1);
    QVERIFY(!QCoreApplication::instance());
}

// Told like any other start that opens no window, never ended by an
// uncaught exception.
void TestApplication::missingIconEndsTheStart()
{
    unloadWindowResources();
    bool ran = false;
    const quillmark::testing::NoticeAnswerer answerer;
    const int exitCode = runApplication([&ran](MyForm &) { ran = true; });
    loadWindowResources();
    QCOMPARE(exitCode, 1);
    QVERIFY(!ran);
    QVERIFY(!QCoreApplication::instance());
}

void TestApplication::guardHoldsBackTheLocaleNoticeAlone()
{
#ifndef __linux__
    QSKIP("Qt switches a locale that is not UTF-8 on Linux alone.");
#else
    passedOn.clear();
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    {
        const quillmark::StartupGuard guard;
        qWarning("Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
                 "Qt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" instead.");
        qWarning("Another warning");
    }
    qInstallMessageHandler(before);
    QCOMPARE(passedOn, QStringList{"Another warning"});
#endif
}

void TestApplication::platformsOutsideTheListAreRefused_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("refused");
    quillmark::testing::addPlatformRequestRows();
}

void TestApplication::platformsOutsideTheListAreRefused()
{
    QFETCH(QString, request);
    QFETCH(QStringList, refused);

    QCOMPARE(quillmark::refusedPlatforms(request), refused);
}

void TestApplication::inputPluginsOutsideTheListAreRefused_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("refused");
    quillmark::testing::addInputPluginRequestRows();
}

void TestApplication::inputPluginsOutsideTheListAreRefused()
{
    QFETCH(QString, request);
    QFETCH(QStringList, refused);

    QCOMPARE(quillmark::refusedInputPlugins(request), refused);
}

void TestApplication::refusedPluginOpensNothing_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("request");

    QTest::newRow("platform") << QByteArray("QT_QPA_PLATFORM") << QByteArray("offscreen;vnc");
    // Port 0: were it loaded, the plugin would take a free port of the system's choosing.
    QTest::newRow("input plugin") << QByteArray("QT_QPA_GENERIC_PLUGINS") << QByteArray("evdevmouse,tuiotouch:udp=0");
}

void TestApplication::refusedPluginOpensNothing()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, request);

    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    const QByteArray chosen = qgetenv(variable.constData());
    qputenv(variable.constData(), request);
    bool ran = false;
    const quillmark::testing::NoticeAnswerer answerer;
    const int exitCode = runApplication([&ran](MyForm &form) {
        ran = true;
        QTimer::singleShot(0, &form, [&form] { form.close(); });
    });
    if (wasSet)
        qputenv(variable.constData(), chosen);
    else
        qunsetenv(variable.constData());
    QCOMPARE(exitCode, 1);
    QVERIFY(!ran);
    QVERIFY(!QCoreApplication::instance());
}

void TestApplication::qtMenusAreRussianInEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia);
}

void TestApplication::qtMenusAreRussianInEveryLocale()
{
    QFETCH(QLocale, locale);

    const QLocale before;
    QLocale::setDefault(locale);
    QStringList lengthBox, outputBox, spinner;
    runApplication([&](MyForm &form) {
        QTimer::singleShot(0, &form, [&] {
            // Both are disabled until their choice is made.
            form.findChild<QAbstractButton *>(QStringLiteral("radioButton6"))->click();
            form.findChild<QAbstractButton *>(QStringLiteral("checkBox1"))->click();
            lengthBox = contextMenuTexts(form.findChild<QWidget *>(QStringLiteral("textBox1")));
            outputBox = contextMenuTexts(form.findChild<QWidget *>(QStringLiteral("textBox2")));
            spinner = contextMenuTexts(form.findChild<QWidget *>(QStringLiteral("numericUpDown1")));
            form.close();
        });
    });
    QLocale::setDefault(before);

    // Qt's own words, as Debian's Russian translation of Qt has them.
    const QStringList editing{
        QStringLiteral("&Отменить действие\tCtrl+Z"), QStringLiteral("&Повторить действие\tCtrl+Y"),
        QStringLiteral("&Вырезать\tCtrl+X"),          QStringLiteral("&Копировать\tCtrl+C"),
        QStringLiteral("В&ставить\tCtrl+V"),          QStringLiteral("Удалить"),
    };
    const QStringList selectAll{QStringLiteral("Выделить всё\tCtrl+A")};
    const QStringList spinnerOwn{QStringLiteral("&Выделить всё"), QStringLiteral("Шаг вв&ерх"),
                                 QStringLiteral("Шаг вн&из")};
    QCOMPARE(lengthBox, editing + selectAll);
    QCOMPARE(outputBox, editing + selectAll);
    QCOMPARE(spinner, editing + spinnerOwn);
}

QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
