#include "app/application.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
    void processIsClosedWhenTheWindowShows();
    void closingTheWindowEndsTheRun();
    void windowIsDestroyedOnceWhenTheRunFails();
};

void TestApplication::initTestCase()
{
#ifdef __linux__
    atStart = ProcessState::read();
#endif
}

void TestApplication::processIsClosedWhenTheWindowShows()
{
#ifndef __linux__
    QSKIP("The program closes itself this way on Linux only.");
#else
    // Otherwise reading the flag back would show nothing.
    QCOMPARE(atStart.dumpable, 1);
    ProcessState shown;
    QCOMPARE(runApplication([&](MyForm &form) {
                 shown = ProcessState::read();
                 QTimer::singleShot(0, &form, [&form] { form.close(); });
             }),
             0);
    QCOMPARE(shown.dumpable, 0);
    QCOMPARE(shown.coreLimits, QStringList({QStringLiteral("0"), QStringLiteral("0")}));
    // /proc/self/status has no dumpable line. What shows it there is that the
    // kernel hands the /proc files of a process that is not dumpable to root,
    // while the Uid line still names the user whose they were at the start.
    // Run as root, the owner tells nothing.
    QVERIFY(!shown.effectiveUid.isEmpty());
    QCOMPARE(shown.statusOwner, 0u);
    if (shown.effectiveUid != QLatin1String("0"))
        QCOMPARE(atStart.statusOwner, shown.effectiveUid.toUInt());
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

QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
