// The window's presses as the kernel sees them: when the system gives no
// random bytes the press fails with the failure dialog, the output box stays
// empty and the length read from the box is kept; a length that is rejected
// asks the kernel for nothing.

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

bool kernelFails = false;
int kernelCalls = 0;

} // namespace

// Stands in for the C library's getrandom(), failing while kernelFails.
extern "C" ssize_t getrandom(void *buffer, size_t length, unsigned int flags)
{
    ++kernelCalls;
    if (kernelFails) {
        errno = EIO;
        return -1;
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
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(testing::control<QRadioButton>(form, "radioButton6"), Qt::LeftButton);
    testing::typeLength(form, QStringLiteral("5"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::sizeSim(form), 5);

    testing::typeLength(form, length);
    kernelFails = true;
    const QString message = testing::pressAnsweringDialog(form);
    kernelFails = false;
    QVERIFY(!message.isEmpty());
    QVERIFY(testing::control<QPlainTextEdit>(form, "textBox2")->toPlainText().isEmpty());
    QCOMPARE(testing::sizeSim(form), kept);

    testing::typeLength(form, QStringLiteral("7"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QCOMPARE(testing::control<QPlainTextEdit>(form, "textBox2")->toPlainText().size(), 7);
}

void TestEntropyFailure::rejectedLengthDrawsNothing()
{
    MyForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(testing::control<QRadioButton>(form, "radioButton6"), Qt::LeftButton);
    testing::typeLength(form, QStringLiteral("abc"));
    const int before = kernelCalls;
    QVERIFY(!testing::pressAnsweringDialog(form).isEmpty());
    QCOMPARE(kernelCalls, before);

    testing::typeLength(form, QStringLiteral("3"));
    QVERIFY(testing::pressAnsweringDialog(form).isNull());
    QVERIFY(kernelCalls > before);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestEntropyFailure)
#include "tst_entropyfailure.moc"
