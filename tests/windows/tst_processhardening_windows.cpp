// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The process hardening as Windows applies it, in a program that does
// nothing else (hardenedprocess.exe): a crash ends the process at once with
// the exception's code, and nothing is left waiting for a click; a library
// planted in the current folder is not loaded by its bare name.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>
// after windows.h, whose types it uses
#include <tlhelp32.h>

namespace {

QString besideTheTest(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// The processes of this Wine prefix (or Windows session) by name.
QStringList runningProcesses()
{
    QStringList names;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        names.append(QString::fromWCharArray(entry.szExeFile).toLower());
    CloseHandle(snapshot);
    return names;
}

} // namespace

class TestProcessHardeningWindows : public QObject
{
    Q_OBJECT

private slots:
    void crashEndsAtOnceWithItsCode();
    void libraryInTheCurrentFolderIsNotLoaded();
};

// Without the hardening Wine hands the crash to its debugger, which shows a
// dialog and keeps the process until it is answered; Windows Error
// Reporting would write a dump of its memory.
void TestProcessHardeningWindows::crashEndsAtOnceWithItsCode()
{
    QProcess crashing;
    crashing.start(besideTheTest(QStringLiteral("hardenedprocess.exe")), {QStringLiteral("crash")});
    QVERIFY(crashing.waitForStarted());
    const bool ended = crashing.waitForFinished(15'000);
    if (!ended)
        crashing.kill();
    QVERIFY2(ended, "the crashed process did not end");
    QCOMPARE(quint32(crashing.exitCode()), quint32(0xC0000005)); // EXCEPTION_ACCESS_VIOLATION
    const QStringList left = runningProcesses();
    QVERIFY2(!left.contains(QStringLiteral("winedbg.exe")) && !left.contains(QStringLiteral("werfault.exe")),
             qPrintable(left.join(u", ")));
    QVERIFY(!left.contains(QStringLiteral("hardenedprocess.exe")));
}

// Loaded by its bare name, a library is looked for in the current folder
// too, unless the process says otherwise.
void TestProcessHardeningWindows::libraryInTheCurrentFolderIsNotLoaded()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = QStringLiteral("quillmark_planted.dll");
    const QString planted = folder.filePath(name);
    QVERIFY(QFile::copy(besideTheTest(QStringLiteral("planted/") + name), planted));
    // A copy keeps the build's read-only mode, which would keep the folder.
    QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner);

    const auto load = [&](const QString &how) {
        QProcess loading;
        loading.setWorkingDirectory(folder.path());
        loading.start(besideTheTest(QStringLiteral("hardenedprocess.exe")), {how, name});
        if (!loading.waitForFinished(15'000)) {
            loading.kill();
            return -1;
        }
        return loading.exitCode();
    };
    // The library is there to be found: without the hardening it loads.
    QCOMPARE(load(QStringLiteral("load-unhardened")), 0);
    QCOMPARE(load(QStringLiteral("load")), 1);
}

QTEST_GUILESS_MAIN(TestProcessHardeningWindows)
#include "tst_processhardening_windows.moc"
