// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The real program started on a platform it refuses: it says why in a
// message box titled as its window, in the same sentence as on Linux, and
// exits with status 1 once it is answered. messageboxreader.exe reads the
// box and presses OK, as a user would.

#include "ui/messages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

QString besideTheTest(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

} // namespace

class TestRefusedStartWindows : public QObject
{
    Q_OBJECT

private slots:
    void refusedPlatformIsToldInAMessageBox();
};

void TestRefusedStartWindows::refusedPlatformIsToldInAMessageBox()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(besideTheTest(QStringLiteral("quillmark.exe")), {});
    QVERIFY(program.waitForStarted());

    QProcess reader;
    reader.start(besideTheTest(QStringLiteral("messageboxreader.exe")), {QStringLiteral("30")});
    QVERIFY(reader.waitForFinished(40'000));
    const bool ended = program.waitForFinished(15'000);
    if (!ended)
        program.kill();
    QCOMPARE(reader.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             quillmark::platformsRefusedMessage({QStringLiteral("vnc")}));
    QVERIFY2(ended, "the program did not end when its message box was answered");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestRefusedStartWindows)
#include "tst_refusedstart_windows.moc"
