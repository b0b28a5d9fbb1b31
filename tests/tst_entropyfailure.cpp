// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The window's presses as the kernel sees them: when the system gives no
// random bytes the press fails with the failure dialog, the output box stays
// empty and the length read from the box is kept; a length that is rejected
// asks the kernel for nothing.

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QTest>

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

// How the kernel misbehaves: the next failingCalls calls return result
// (-1 with errno set to error, or 0 bytes), and the calls after them are
// served. A million failing calls stand for a fault that lasts: a press
// that waited for the kernel to recover would get its bytes in the end.
struct KernelFault
{
    ssize_t result = -1;
    int error = 0;
    long failingCalls = 0;
};

constexpr long lasting = 1'000'000;
KernelFault fault;
int kernelCalls = 0;

} // namespace

// Stands in for the C library's getrandom(), failing as fault says.
extern "C" ssize_t getrandom(void *buffer, size_t length, unsigned int flags)
{
    ++kernelCalls;
    if (fault.failingCalls > 0) {
        --fault.failingCalls;
        errno = fault.error;
        return fault.result;
    }
    return syscall(SYS_getrandom, buffer, length, flags);
}

namespace quillmark {

class TestEntropyFailure : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void pressFailsAndKeepsTheLength_data();
    void pressFailsAndKeepsTheLength();
    void rejectedLengthDrawsNothing();
    void kernelFaultIsWorded_data();
    void kernelFaultIsWorded();
};

void TestEntropyFailure::pressFailsAndKeepsTheLength_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<qint32>("kept");

    QTest::newRow("custom length") << "12" << 12;
    QTest::newRow("upper bound") << "1000000" << 1000000;
}

void TestEntropyFailure::pressFailsAndKeepsTheLength()
{
    QFETCH(QString, length);
    QFETCH(qint32, kept);

    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("5"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::sizeSim(form), 5);

    testing::typeLength(form, length);
    fault = {-1, EIO, lasting};
    const QString message = testing::pressAnsweringDialog(form);
    fault = {};
    QVERIFY(!message.isEmpty());
    QVERIFY(testing::control<OutputBox>(form, "textBox2")->toPlainText().isEmpty());
    QCOMPARE(testing::sizeSim(form), kept);

    testing::typeLength(form, QStringLiteral("7"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::control<OutputBox>(form, "textBox2")->toPlainText().size(), 7);
}

void TestEntropyFailure::rejectedLengthDrawsNothing()
{
    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("abc"));
    const int before = kernelCalls;
    QVERIFY(!testing::pressAnsweringDialog(form).isEmpty());
    QCOMPARE(kernelCalls, before);

    testing::typeLength(form, QStringLiteral("3"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QVERIFY(kernelCalls > before);
}

void TestEntropyFailure::kernelFaultIsWorded_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("failingCalls");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no bytes, lasting") << 0 << 0 << int(lasting) << "система не вернула ни одного байта";
    QTest::newRow("interrupted, lasting") << -1 << EINTR << int(lasting) << "запрос раз за разом прерывали сигналы";
    QTest::newRow("no such call") << -1 << ENOSYS << int(lasting) << "система не поддерживает запрос случайных данных";
    QTest::newRow("not ready") << -1 << EAGAIN << int(lasting) << "генератор случайных чисел системы ещё не готов";
    QTest::newRow("bad address") << -1 << EFAULT << int(lasting) << "система отвергла запрос как неверный";
    QTest::newRow("bad flags") << -1 << EINVAL << int(lasting) << "система отвергла запрос как неверный";
    QTest::newRow("forbidden") << -1 << EPERM << int(lasting) << "запрос запрещён правилами безопасности системы";
    QTest::newRow("other error, by its code") << -1 << EIO << int(lasting) << "системная ошибка EIO";
    // Now and then a signal interrupts the call: it is simply made again.
    QTest::newRow("interrupted a few times") << -1 << EINTR << 3 << QString();
}

// Each way the kernel fails is worded in Russian; one that lasts ends the
// press with the dialog instead of keeping it waiting.
void TestEntropyFailure::kernelFaultIsWorded()
{
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(int, failingCalls);
    QFETCH(QString, reason);

    MyForm form;
    QVERIFY(testing::showChoosingOwnLength(form));
    testing::typeLength(form, QStringLiteral("12"));
    fault = {result, error, failingCalls};
    const QString message = testing::pressAnsweringDialog(form);
    fault = {};
    const QString password = testing::control<OutputBox>(form, "textBox2")->toPlainText();
    if (reason.isNull()) {
        QVERIFY2(message.isNull(), qPrintable(message));
        QCOMPARE(password.size(), 12);
    } else {
        QCOMPARE(message,
                 QStringLiteral("Не удалось получить случайные данные от операционной системы (%1). "
                                "Пароль не создан; попробуйте ещё раз.")
                     .arg(reason));
        QVERIFY(password.isEmpty());
    }
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestEntropyFailure)
#include "tst_entropyfailure.moc"
