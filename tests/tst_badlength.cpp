#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace quillmark {

using testing::control;
using testing::sizeSim;

// Every kind of bad length typed into the real window: each must end in
// the failure dialog with a clear message, an empty output box, the length
// field untouched and a window that works on the next press.
class TestBadLength : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void badLengthIsReportedAndWindowRecovers_data();
    void badLengthIsReportedAndWindowRecovers();
    void tenMillionDigits();
    void lengthFollowsRegionalSettings();

private:
    QString press() { return testing::pressAnsweringDialog(*form); }
    void typeLength(const QString &text) { testing::typeLength(*form, text); }
    QPlainTextEdit *output() const { return control<QPlainTextEdit>(*form, "textBox2"); }

    std::unique_ptr<MyForm> form;
};

void TestBadLength::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBadLength::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(control<QRadioButton>(*form, "radioButton6"), Qt::LeftButton);
}

void TestBadLength::cleanup()
{
    form.reset();
}

void TestBadLength::badLengthIsReportedAndWindowRecovers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");

    const QString notGiven = QStringLiteral("не указана");
    const QString notANumber = QStringLiteral("не число");
    const QString outOfRange = QStringLiteral("слишком велико");
    const QString tooLong = QStringLiteral("больше наибольшей");

    QTest::newRow("empty") << "" << notGiven;
    QTest::newRow("blanks only") << "    " << notGiven;
    QTest::newRow("letters") << "двенадцать" << notANumber;
    QTest::newRow("lone sign") << "-" << notANumber;
    QTest::newRow("NaN") << "NaN" << notANumber;
    QTest::newRow("inf") << "inf" << notANumber;
    QTest::newRow("infinity sign") << "\u221e" << notANumber;
    QTest::newRow("unicode minus") << "\u22123" << notANumber;
    QTest::newRow("arabic-indic digits") << "\u0661\u0662" << notANumber;
    QTest::newRow("devanagari digits") << "\u0967\u0968" << notANumber;
    QTest::newRow("1e400") << "1e400" << outOfRange;
    QTest::newRow("just outside 32 bits") << "2147483648" << outOfRange;
    QTest::newRow("just outside 32 bits, negative") << "-2147483649" << outOfRange;
    QTest::newRow("just inside 32 bits") << "2147483647" << tooLong;
    QTest::newRow("above the upper bound") << "1000001" << tooLong;
}

void TestBadLength::badLengthIsReportedAndWindowRecovers()
{
    QFETCH(QString, typed);
    QFETCH(QString, problem);

    typeLength(QStringLiteral("6"));
    QVERIFY(press().isEmpty());
    QCOMPARE(sizeSim(*form), 6);

    typeLength(typed);
    const QString message = press();
    QVERIFY2(message.contains(problem), qPrintable(message));
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(sizeSim(*form), 6);
    QCOMPARE(control<QLineEdit>(*form, "textBox1")->text(), typed);

    typeLength(QStringLiteral("9"));
    QVERIFY(press().isEmpty());
    QCOMPARE(output()->toPlainText().size(), 9);
    QCOMPARE(sizeSim(*form), 9);
}

// Ten million digits pasted in: the box keeps what it can hold, and the
// message quotes only the start of it.
void TestBadLength::tenMillionDigits()
{
    control<QLineEdit>(*form, "textBox1")->setText(QString(10'000'000, u'9'));
    QCOMPARE(control<QLineEdit>(*form, "textBox1")->text().size(), control<QLineEdit>(*form, "textBox1")->maxLength());
    const QString message = press();
    QVERIFY2(message.contains(QStringLiteral("слишком велико")), qPrintable(message.left(300)));
    QVERIFY(message.size() < 300);
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(sizeSim(*form), 0);
}

void TestBadLength::lengthFollowsRegionalSettings()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    typeLength(QStringLiteral("7,9"));
    QVERIFY(press().isEmpty());
    QCOMPARE(output()->toPlainText().size(), 7);
    typeLength(QStringLiteral("7.9"));
    QVERIFY(press().contains(QStringLiteral("не число")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestBadLength)
#include "tst_badlength.moc"
