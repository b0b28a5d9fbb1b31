// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The real program started on a platform or with an input plugin it
// refuses: it says why in a message box titled as its window, the sentence
// starting with a capital, and exits with status 1 once it is answered.
// messageboxreader.exe reads the box and presses OK, as a user would.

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

QString asShown(QString sentence)
{
    sentence[0] = sentence[0].toUpper();
    return sentence;
}

} // namespace

class TestRefusedStartWindows : public QObject
{
    Q_OBJECT

private slots:
    void refusalIsToldInAMessageBox_data();
    void refusalIsToldInAMessageBox();
};

void TestRefusedStartWindows::refusalIsToldInAMessageBox_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sentence");

    const QString platform = QStringLiteral("QT_QPA_PLATFORM");
    const QString inputPlugins = QStringLiteral("QT_QPA_GENERIC_PLUGINS");
    QTest::newRow("vnc") << platform << QStringLiteral("vnc")
                         << quillmark::windowsPlatformsRefusedMessage({QStringLiteral("vnc")});
    QTest::newRow("minimal after windows") << platform << QStringLiteral("windows;minimal")
                                           << quillmark::windowsPlatformsRefusedMessage({QStringLiteral("minimal")});
    QTest::newRow("tuiotouch") << inputPlugins << QStringLiteral("tuiotouch:udp=40123")
                               << quillmark::windowsInputPluginsRefusedMessage({QStringLiteral("tuiotouch")});
}

void TestRefusedStartWindows::refusalIsToldInAMessageBox()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, sentence);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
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
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), asShown(sentence));
    QVERIFY2(ended, "the program did not end when its message box was answered");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestRefusedStartWindows)
#include "tst_refusedstart_windows.moc"
