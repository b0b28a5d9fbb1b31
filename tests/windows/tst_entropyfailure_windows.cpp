// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The window's presses as Windows' generator serves them: the bytes asked
// for all arrive from one call; when BCryptGenRandom fails the press fails
// with the failure dialog naming the fault, the output box stays empty and
// the length read from the box is kept; a length that is rejected asks the
// system for nothing.

#include "gen/systementropy.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QTest>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>
// after windows.h, whose types it uses
#include <bcrypt.h>

namespace {

// How the generator misbehaves: the next failingCalls calls return status,
// and the calls after them are served. A million failing calls stand for a
// fault that lasts.
struct GeneratorFault
{
    NTSTATUS status = 0;
    long failingCalls = 0;
};

constexpr long lasting = 1'000'000;
GeneratorFault fault;

// What the program asked for, call by call.
struct Call
{
    BCRYPT_ALG_HANDLE algorithm;
    ULONG length;
    ULONG flags;
};
std::vector<Call> calls;
// Served calls write this pattern instead of the system's bytes.
bool servePattern = false;

std::byte patternAt(std::size_t offset)
{
    return std::byte(std::uint8_t(offset * 131 + 17));
}

NTSTATUS WINAPI systemGenRandom(BCRYPT_ALG_HANDLE algorithm, PUCHAR buffer, ULONG length, ULONG flags)
{
    using GenRandom = NTSTATUS(WINAPI *)(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);
    static const auto real = reinterpret_cast<GenRandom>(
        reinterpret_cast<void *>(GetProcAddress(LoadLibraryW(L"bcrypt.dll"), "BCryptGenRandom")));
    return real(algorithm, buffer, length, flags);
}

} // namespace

// Stands in for bcrypt.dll's BCryptGenRandom, failing as fault says. The
// program calls it by its name, and through the import table's entry,
// __imp_BCryptGenRandom, where a header declares it imported: both are
// defined here, so the linker never takes libbcrypt.a's member for them.
extern "C" NTSTATUS WINAPI BCryptGenRandom(BCRYPT_ALG_HANDLE algorithm, PUCHAR buffer, ULONG length, ULONG flags)
{
    calls.push_back({algorithm, length, flags});
    if (fault.failingCalls > 0) {
        --fault.failingCalls;
        return fault.status;
    }
    if (!servePattern)
        return systemGenRandom(algorithm, buffer, length, flags);
    for (ULONG i = 0; i < length; ++i)
        buffer[i] = UCHAR(patternAt(i));
    return 0;
}

extern "C" {
void *__imp_BCryptGenRandom = reinterpret_cast<void *>(&BCryptGenRandom);
}

namespace quillmark {

class TestEntropyFailureWindows : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void init();
    void bytesArriveInFull_data();
    void bytesArriveInFull();
    void pressFailsAndKeepsTheLength_data();
    void pressFailsAndKeepsTheLength();
    void rejectedLengthDrawsNothing();
    void statusIsWorded_data();
    void statusIsWorded();
};

void TestEntropyFailureWindows::init()
{
    fault = {};
    calls.clear();
    servePattern = false;
}

void TestEntropyFailureWindows::bytesArriveInFull_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("one byte") << 1;
    QTest::newRow("odd size") << 999;
    QTest::newRow("a megabyte") << (1 << 20);
}

// One call of the system's preferred generator fills the whole buffer, up
// to its last byte.
void TestEntropyFailureWindows::bytesArriveInFull()
{
    QFETCH(int, size);

    servePattern = true;
    std::vector<std::byte> bytes(std::size_t(size), std::byte{0});
    fillFromSystemEntropy(bytes);
    QCOMPARE(calls.size(), std::size_t(1));
    QCOMPARE(calls[0].algorithm, BCRYPT_ALG_HANDLE(nullptr));
    QCOMPARE(calls[0].length, ULONG(size));
    QCOMPARE(calls[0].flags, ULONG(BCRYPT_USE_SYSTEM_PREFERRED_RNG));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != patternAt(i))
            QFAIL(qPrintable(QStringLiteral("byte %1 of %2 was not delivered").arg(i).arg(size)));
    }
}

void TestEntropyFailureWindows::pressFailsAndKeepsTheLength_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<qint32>("kept");

    QTest::newRow("custom length") << "12" << 12;
    QTest::newRow("upper bound") << "1000000" << 1000000;
}

void TestEntropyFailureWindows::pressFailsAndKeepsTheLength()
{
    QFETCH(QString, length);
    QFETCH(qint32, kept);

    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("5"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::sizeSim(form), 5);
    QVERIFY(!calls.empty());

    testing::typeLength(form, length);
    fault = {NTSTATUS(0xC0000001), lasting};
    const std::size_t before = calls.size();
    const QString message = testing::pressAnsweringDialog(form);
    fault = {};
    QVERIFY(calls.size() > before);
    QVERIFY(!message.isEmpty());
    QVERIFY(testing::control<OutputBox>(form, "textBox2")->toPlainText().isEmpty());
    QCOMPARE(testing::sizeSim(form), kept);

    testing::typeLength(form, QStringLiteral("7"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::control<OutputBox>(form, "textBox2")->toPlainText().size(), 7);
}

void TestEntropyFailureWindows::rejectedLengthDrawsNothing()
{
    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("abc"));
    const std::size_t before = calls.size();
    QVERIFY(!testing::pressAnsweringDialog(form).isEmpty());
    QCOMPARE(calls.size(), before);

    testing::typeLength(form, QStringLiteral("3"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QVERIFY(calls.size() > before);
}

void TestEntropyFailureWindows::statusIsWorded_data()
{
    QTest::addColumn<quint32>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("STATUS_NOT_SUPPORTED") << 0xC00000BBu << "система не поддерживает запрос случайных данных";
    QTest::newRow("STATUS_INVALID_PARAMETER") << 0xC000000Du << "система отвергла запрос как неверный";
    QTest::newRow("STATUS_INVALID_HANDLE") << 0xC0000008u << "система отвергла запрос как неверный";
    QTest::newRow("STATUS_ACCESS_DENIED") << 0xC0000022u << "запрос запрещён правилами безопасности системы";
    QTest::newRow("STATUS_UNSUCCESSFUL, by its code") << 0xC0000001u << "системная ошибка 0xC0000001";
    QTest::newRow("STATUS_NO_MEMORY, by its code") << 0xC0000017u << "системная ошибка 0xC0000017";
}

// Each status the generator fails with is worded in Russian, and ends the
// press with the dialog at once: Windows' generator does not recover by
// being asked again.
void TestEntropyFailureWindows::statusIsWorded()
{
    QFETCH(quint32, status);
    QFETCH(QString, reason);

    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("12"));
    fault = {NTSTATUS(status), lasting};
    const std::size_t before = calls.size();
    const QString message = testing::pressAnsweringDialog(form);
    fault = {};
    QCOMPARE(calls.size(), before + 1);
    QCOMPARE(message,
             QStringLiteral("Не удалось получить случайные данные от операционной системы (%1). "
                            "Пароль не создан; попробуйте ещё раз.")
                 .arg(reason));
    QVERIFY(testing::control<OutputBox>(form, "textBox2")->toPlainText().isEmpty());
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestEntropyFailureWindows)
#include "tst_entropyfailure_windows.moc"
