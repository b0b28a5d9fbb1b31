// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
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
    void limitInTheHintTypesBack_data();
    void limitInTheHintTypesBack();
    void negativeLengthUnderEachLocale_data();
    void negativeLengthUnderEachLocale();

private:
    QString press() { return testing::pressAnsweringDialog(*form); }
    void typeLength(const QString &text) { testing::typeLength(*form, text); }
    OutputBox *output() const { return control<OutputBox>(*form, "textBox2"); }

    std::unique_ptr<MyForm> form;
};

void TestBadLength::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBadLength::init()
{
    form = std::make_unique<MyForm>();
    QVERIFY(testing::showChoosingOwnLength(*form));
}

// Tests that choose a locale get the suite's back here, also when they fail.
void TestBadLength::cleanup()
{
    form.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBadLength::badLengthIsReportedAndWindowRecovers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");

    const QString notGiven = QStringLiteral("не указано");
    const QString notANumber = QStringLiteral("не число");
    const QString outOfRange = QStringLiteral("слишком велико");
    const QString tooLong = QStringLiteral("больше наибольшего");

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
}

// clang-format off
void TestBadLength::limitInTheHintTypesBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written");

    QTest::newRow("C") << "C" << "1000000";
    QTest::newRow("en_US") << "en_US" << "1,000,000";
    QTest::newRow("ru_RU") << "ru_RU" << "1\u00a0000\u00a0000";
    QTest::newRow("de_DE") << "de_DE" << "1.000.000";
    QTest::newRow("fr_FR") << "fr_FR" << "1\u202f000\u202f000";
    // Its own digits are not read back, so the limit is written in ASCII ones.
    QTest::newRow("ar_EG") << "ar_EG" << "1000000";
}
// clang-format on

// The hint's limit, typed back into the box exactly as the dialog wrote it,
// makes a password of that length.
void TestBadLength::limitInTheHintTypesBack()
{
    QFETCH(QString, locale);
    QFETCH(QString, written);

    QLocale::setDefault(QLocale(locale));
    typeLength(QStringLiteral("abc"));
    const QRegularExpressionMatch hint =
        QRegularExpression(QStringLiteral("не больше (\\S+), например 12\\.$")).match(press());
    QVERIFY(hint.hasMatch());
    const QString limit = hint.captured(1);
    typeLength(limit);
    const QString message = press();
    QVERIFY2(message.isNull(), qPrintable(message));
    QCOMPARE(output()->toPlainText().size(), 1000000);
    QCOMPARE(limit, written);
}

void TestBadLength::negativeLengthUnderEachLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");

    for (const char *locale : {"en_US", "ru_RU", "sv_SE", "he_IL", "ar_EG", "fa_IR"}) {
        QTest::addRow("%s: keyboard minus", locale) << locale << "-5";
        QTest::addRow("%s: regional minus", locale)
            << locale << QLocale(QString::fromLatin1(locale)).negativeSign() + u'5';
    }
}

// A negative length makes an empty password without a word, whichever minus
// the keyboard or the locale gives.
void TestBadLength::negativeLengthUnderEachLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);

    QLocale::setDefault(QLocale(locale));
    typeLength(QStringLiteral("6"));
    QVERIFY(press().isEmpty());
    typeLength(typed);
    const QString message = press();
    QVERIFY2(message.isNull(), qPrintable(message));
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(sizeSim(*form), -5);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestBadLength)
#include "tst_badlength.moc"
