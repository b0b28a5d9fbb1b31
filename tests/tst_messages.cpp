// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/generationerror.h"
#include "gen/strength.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "tests/support/systemerrorcases.h"
#include "ui/handlerguard.h"
#include "ui/messages.h"

#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <stdexcept>

using quillmark::GenerationError;
using quillmark::GenerationFailure;

// The test tables carry these two types as columns, which Qt handles through their metatypes. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(GenerationFailure)
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// The limit as a Russian reader writes it, with no-break spaces between
// groups: the test runs under ru_RU.
const QString lengthHint =
    QStringLiteral("Введите количество символов целым числом не больше 1\u00a0000\u00a0000, например 12.");

// A window whose one handler fails as the test row says.
class FailingWindow : public QWidget
{
public:
    // Has to be set before handler() runs: calling an empty std::function throws
    // std::bad_function_call, which would be shown in place of the row's own failure.
    std::function<void()> fail;

    // Lets whatever fail throws pass through, so that it reaches the wrapper guarded() puts around
    // this member function.
    void handler() { fail(); }
};

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

public:
    // Has to run before the application object exists, since that object loads the platform
    // plugin.
    static void initMain() { quillmark::testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void failureMessage_data();
    void failureMessage();
    void quoteKeepsTheSentenceInOrder_data();
    void quoteKeepsTheSentenceInOrder();
    void systemErrorByItsCode_data();
    void systemErrorByItsCode();
    void guardShowsEachFailure_data();
    void guardShowsEachFailure();
    void figuresShownAndSpoken_data();
    void figuresShownAndSpoken();
};

// Runs once, before any table is filled or test run. The expected texts have no-break spaces
// between groups and decimal commas, so without a fixed default locale the results would depend on
// the machine.
void TestMessages::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// clang-format off
void TestMessages::failureMessage_data()
{
    QTest::addColumn<GenerationFailure>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");

    // White space alone counts as no length at all, so the message quotes nothing.
    QTest::newRow("length missing") << GenerationFailure::LengthMissing << "   "
                                    << QStringLiteral("Количество символов не указано.\n") + lengthHint;
    QTest::newRow("not a number") << GenerationFailure::LengthNotANumber << "abc"
                                  << QStringLiteral("Количество символов «\u2068abc\u2069» — не число.\n") + lengthHint;
    // One below -2147483648, the smallest 32-bit integer. The sentence speaks of magnitude, so it
    // suits a number too far below zero as well as one too far above.
    QTest::newRow("outside 32 bits")
        << GenerationFailure::LengthOutside32Bits << "-2147483649"
        << QStringLiteral("Число «\u2068-2147483649\u2069» слишком велико по модулю для количества символов.\n") + lengthHint;
    // The first length past the limit of 1000000: it fits in 32 bits, so it gets a sentence of its
    // own.
    QTest::newRow("above the limit") << GenerationFailure::LengthAboveLimit << "1000001"
                                     << QStringLiteral("Количество символов «\u20681000001\u2069» больше наибольшего допустимого.\n")
                                            + lengthHint;

    // The quoted text as typed: up to forty characters whole, beyond that its
    // first forty and an ellipsis.
    const QString forty(40, u'x');
    QTest::newRow("forty characters quoted whole")
        << GenerationFailure::LengthNotANumber << forty
        << QStringLiteral("Количество символов «\u2068%1\u2069» — не число.\n").arg(forty) + lengthHint;
    // The forty-first character is dropped and the ellipsis stands after the closing isolate, so
    // it belongs to the sentence and not to the typed text.
    QTest::newRow("forty-one characters shortened")
        << GenerationFailure::LengthNotANumber << forty + u'y'
        << QStringLiteral("Количество символов «\u2068%1\u2069…» — не число.\n").arg(forty) + lengthHint;
    // However long the input, the message keeps its size: of ten million digits forty are quoted.
    QTest::newRow("ten million digits shortened")
        << GenerationFailure::LengthOutside32Bits << QString(10'000'000, u'9')
        << QStringLiteral("Число «\u2068%1\u2069…» слишком велико по модулю для количества символов.\n").arg(QString(40, u'9'))
               + lengthHint;
    // Typed text that was filled in before a further arg() call would have its own "%1" replaced.
    // The expected text is joined with + and no arg() for the same reason.
    QTest::newRow("place markers in the text stay as typed")
        << GenerationFailure::LengthNotANumber << "%1%2"
        << QStringLiteral("Количество символов «\u2068%1%2\u2069» — не число.\n") + lengthHint;

    // The cut falls where a whole character ends: a surrogate pair and a letter
    // with its combining marks stay together; one character longer than the
    // limit is cut between code points.
    const QString x38(38, u'x');
    const QString x39(39, u'x');
    // Builds the expected message for a shortened quote, so the ellipsis is part of it; rows
    // quoted whole spell their text out.
    const auto notANumber = [](const QString &quote) {
        return QStringLiteral("Количество символов «\u2068%1\u2069…» — не число.\n").arg(quote) + lengthHint;
    };
    // The pair takes UTF-16 units 40 and 41, so a cut after 40 would leave half of it. The quote
    // steps back to the 39 letters before it.
    QTest::newRow("surrogate pair across the cut")
        << GenerationFailure::LengthNotANumber << x39 + QStringLiteral("\U0001F600y") << notANumber(x39);
    // Here the pair takes units 39 and 40 and ends exactly at the limit, so it stays and only the
    // y goes.
    QTest::newRow("surrogate pair ending at the cut")
        << GenerationFailure::LengthNotANumber << x38 + QStringLiteral("\U0001F600y") << notANumber(x38 + QStringLiteral("\U0001F600"));
    // The e is unit 40 and would fit, but its accent is unit 41. Quoting the bare e would show a
    // letter that was not typed, so both go.
    QTest::newRow("combining mark across the cut")
        << GenerationFailure::LengthNotANumber << x39 + QStringLiteral("e\u0301y") << notANumber(x39);
    // The letter and its 45 marks are one character of 46 units. Stepping back to where a whole
    // character ends would leave an empty quote, so the cut is made at 40 units: the letter and 39
    // marks.
    QTest::newRow("one letter with more marks than the limit")
        << GenerationFailure::LengthNotANumber << u'a' + QString(45, u'\u0301') << notANumber(u'a' + QString(39, u'\u0301'));
    // Each appended mark is a surrogate pair, so the text has 1 + 30 * 2 = 61 units. Unit 40 is
    // the first half of a pair, and the cut moves back to 39 units: the letter and 19 whole pairs.
    QString stems = QStringLiteral("a");
    for (int i = 0; i < 30; ++i)
        stems += QStringLiteral("\U0001D165");
    QTest::newRow("one letter with more marks than the limit, a pair across the cut")
        << GenerationFailure::LengthNotANumber << stems << notANumber(stems.first(39));

    // The quote is isolated, so that direction controls in it act inside it
    // only: a pop that would end the isolation early is left out, isolates the
    // text leaves open are closed, and a line break, which would end the
    // isolation with its paragraph, shows as a space.
    QTest::newRow("right-to-left override")
        << GenerationFailure::LengthNotANumber << "\u202e12"
        << QStringLiteral("Количество символов «\u2068\u202e12\u2069» — не число.\n") + lengthHint;
    // Nothing in the text opened an isolate, so this pop would close the quote's own and let the
    // override act on the rest of the sentence. It is dropped and the override stays.
    QTest::newRow("pop directional isolate before an override")
        << GenerationFailure::LengthNotANumber << "\u2069\u202e12"
        << QStringLiteral("Количество символов «\u2068\u202e12\u2069» — не число.\n") + lengthHint;
    // The text opens two isolates and closes neither, so two pops are added before the one that
    // ends the quote: three in a row.
    QTest::newRow("right-to-left isolate left open")
        << GenerationFailure::LengthNotANumber << "\u2067ab\u2066c"
        << QStringLiteral("Количество символов «\u2068\u2067ab\u2066c\u2069\u2069\u2069» — не число.\n") + lengthHint;
    // The first pop closes the isolate the text opened and is kept; the second has nothing of the
    // text's left to close and is dropped.
    QTest::newRow("isolates the text closes itself")
        << GenerationFailure::LengthNotANumber << "\u2067a\u2069\u2069b"
        << QStringLiteral("Количество символов «\u2068\u2067a\u2069b\u2069» — не число.\n") + lengthHint;
    // Line feed and paragraph separator each become one space, hence the two spaces after the 1.
    QTest::newRow("line breaks before an override")
        << GenerationFailure::LengthNotANumber << "1\n\u2029\u202e2"
        << QStringLiteral("Количество символов «\u20681  \u202e2\u2069» — не число.\n") + lengthHint;
}
// clang-format on

void TestMessages::failureMessage()
{
    QFETCH(GenerationFailure, kind);
    QFETCH(QString, detail);
    QFETCH(QString, expected);

    QCOMPARE(quillmark::failureMessage(GenerationError(kind, detail)), expected);
}

void TestMessages::quoteKeepsTheSentenceInOrder_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("right-to-left override") << "\u202e12";
    QTest::newRow("right-to-left embedding before a Hebrew letter") << "\u202b\u05d0";
    QTest::newRow("pop directional isolate before an override") << "\u2069\u202e12";
    QTest::newRow("line break before an override") << "1\n\u202e2";
    // The override is the fortieth character, so it is the last one kept and the digits it was
    // typed for are cut. It stays open at the end of the quote, right before the rest of the
    // sentence.
    QTest::newRow("override cut off by the limit") << QString(39, u'1') + QStringLiteral("\u202e23");
}

// Laid out as the dialog lays out plain text, the words around the quote
// read left to right, before it and after it, whatever the typed text does.
void TestMessages::quoteKeepsTheSentenceInOrder()
{
    QFETCH(QString, typed);

    const QString message = quillmark::failureMessage(GenerationError(GenerationFailure::LengthNotANumber, typed));
    QTextDocument document;
    document.setPlainText(message);
    // Far wider than any of these messages, so no paragraph wraps and positions in one paragraph
    // can be compared by x alone.
    document.setTextWidth(100'000);
    // Asking for the size makes the document lay itself out; the block layouts read below have no
    // lines until then.
    QVERIFY(document.size().width() > 0);
    // Gives the horizontal place of a character of the message. Positions in the message and in
    // the document agree, because each line break of the text takes one position in the document
    // too.
    const auto x = [&document](qsizetype position) {
        const QTextBlock block = document.findBlock(int(position));
        const int inBlock = int(position) - block.position();
        return block.layout()->lineForTextPosition(inBlock).cursorToX(inBlock);
    };
    const auto line = [&document](qsizetype position) { return document.findBlock(int(position)).blockNumber(); };

    const qsizetype quote = message.indexOf(u'«');
    const qsizetype tail = message.indexOf(QStringLiteral(" — не число."));
    QVERIFY(quote > 0 && tail > quote);
    // Places in the sentence's own words only: the first letter and the seventh, the opening
    // quotation mark, then the dash, the "н", the "ч" and the last "о" of the words after the
    // quote. The typed text is left out, as it may well run right to left inside its quotation
    // marks.
    const QList<qsizetype> inReadingOrder{0, 6, quote, tail + 1, tail + 3, tail + 6, tail + 10};
    for (qsizetype i = 1; i < inReadingOrder.size(); ++i) {
        const qsizetype before = inReadingOrder[i - 1];
        const qsizetype after = inReadingOrder[i];
        // Comes before the comparison of x, which means nothing across paragraphs: a line break
        // let through from the typed text would put the end of the sentence in a paragraph of its
        // own.
        QCOMPARE(line(after), line(before));
        QVERIFY2(x(before) < x(after),
                 qPrintable(QStringLiteral("«%1» (%2) is laid out left of «%3» (%4)")
                                .arg(message[after])
                                .arg(x(after))
                                .arg(message[before])
                                .arg(x(before))));
    }
}

void TestMessages::systemErrorByItsCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    // Named as in every language, not by the system's English description.
    for (const quillmark::testing::SystemErrorCase &error : quillmark::testing::systemErrorCases())
        QTest::newRow(error.row) << error.code
                                 << QStringLiteral("системная ошибка %1").arg(QLatin1StringView(error.name));
}

// The error is built from the fault and its code directly, so the wording is checked without any
// call to the system having to fail.
void TestMessages::systemErrorByItsCode()
{
    QFETCH(int, code);
    QFETCH(QString, reason);

    QCOMPARE(quillmark::failureMessage(GenerationError(quillmark::RandomnessFault::SystemError, code)),
             QStringLiteral("Не удалось получить случайные данные от операционной системы (%1). "
                            "Пароль не создан; попробуйте ещё раз.")
                 .arg(reason));
}

// clang-format off
void TestMessages::figuresShownAndSpoken_data()
{
    QTest::addColumn<qint32>("length");
    QTest::addColumn<double>("bits");
    QTest::addColumn<QString>("shownBits");
    QTest::addColumn<QString>("spokenLength");
    QTest::addColumn<QString>("spokenBits");

    // On screen in the regional grouping; for the ear without separators,
    // the millions as a word in its plural, the figure rounded first.
    QTest::newRow("no groups") << 16 << 53.16 << "53,2" << "16" << "53,2";
    // The same figure, 123456.78 rounded to one decimal, is grouped for the eye and left ungrouped
    // for the ear.
    QTest::newRow("thousands") << 37'165 << 123'456.78 << "123\u00a0456,8" << "37165" << "123456,8";
    // The bits round to 3321928.1, spoken as 3 millions and the 321928,1 left over. The length is
    // exactly one million, so nothing follows the word.
    QTest::newRow("one million") << 1'000'000 << 3'321'928.09 << "3\u00a0321\u00a0928,1"
                                 << "1 миллион" << "3 миллиона 321928,1";
    // Rounding leaves 2000000.0. The tooltip keeps the zero decimal, while the spoken form stops
    // after the millions.
    QTest::newRow("millions, nothing after") << 5 << 2'000'000.04 << "2\u00a0000\u00a0000,0" << "5" << "2 миллиона";
    // Split before rounding, this figure would have no millions and be spoken as 1000000,0;
    // rounded first, it becomes exactly one million.
    QTest::newRow("rounded up to a million") << 5 << 999'999.96 << "1\u00a0000\u00a0000,0" << "5" << "1 миллион";
    // The third plural form: Russian says "1 миллион", "3 миллиона" but "6 миллионов".
    QTest::newRow("millions in the genitive plural") << 5 << 6'554'588.61 << "6\u00a0554\u00a0588,6"
                                                     << "5" << "6 миллионов 554588,6";
}
// clang-format on

void TestMessages::figuresShownAndSpoken()
{
    QFETCH(qint32, length);
    QFETCH(double, bits);
    QFETCH(QString, shownBits);
    QFETCH(QString, spokenLength);
    QFETCH(QString, spokenBits);

    // Both figures get the same value, so a single argument fills both places in each expected
    // text.
    const quillmark::PasswordStrength strength{bits, bits};
    QCOMPARE(quillmark::strengthToolTip(strength),
             QStringLiteral("Стойкость к подбору: %1 бита · энтропия: %1 бита").arg(shownBits));
    const QString description = quillmark::strengthDescription(strength);
    QCOMPARE(description, QStringLiteral("Стойкость к подбору: %1 бита. Энтропия: %1 бита.").arg(spokenBits));
    // The announcement ends with the description word for word, so the bits in it are spoken the
    // same way in both.
    QCOMPARE(quillmark::passwordMadeAnnouncement(length, description),
             QStringLiteral("Пароль создан, длина: %1. ").arg(spokenLength) + description);
}

void TestMessages::guardShowsEachFailure_data()
{
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("spoken");

    // The limit a screen reader speaks is in words; a dialog without a
    // number to read differently leaves the reader its text.
    QTest::newRow("generation failure, worded for the user")
        << std::function<void()>([] { throw GenerationError(GenerationFailure::LengthNotANumber, "abc"); })
        << QStringLiteral("Количество символов «\u2068abc\u2069» — не число.\n") + lengthHint
        << QStringLiteral("Количество символов «\u2068abc\u2069» — не число.\n"
                          "Введите количество символов целым числом не больше одного миллиона, например 12.");
    // The lambda below keeps a copy of this sentence, because it runs only after this function has
    // returned and its locals are gone.
    const QString iconSentence = QStringLiteral("Значок окна повреждён: это не файл ICO.");
    QTest::newRow("other exception, its own sentence")
        << std::function<void()>([iconSentence] { throw std::runtime_error(iconSentence.toStdString()); })
        << iconSentence << QString();
    // An int has no what() to show and isn't caught as a std::exception, so the guard falls back
    // on a general sentence.
    QTest::newRow("not an exception") << std::function<void()>([] { throw 42; })
                                      << QStringLiteral("Неизвестная ошибка.") << QString();
}

// The failure goes from fail through handler() into guarded(), which turns it into a dialog;
// answeringDialog() runs that callable, answers the dialog and hands back what it showed. The
// buttons carry the same captions whatever the failure.
void TestMessages::guardShowsEachFailure()
{
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, expected);
    QFETCH(QString, spoken);

    FailingWindow window;
    window.fail = fail;
    const quillmark::testing::ShownDialog shown =
        quillmark::testing::answeringDialog(quillmark::guarded(&window, &FailingWindow::handler));
    QCOMPARE(shown.text, expected);
    QCOMPARE(shown.spoken, spoken);
    QCOMPARE(shown.continueCaption, QStringLiteral("Продолжить"));
    QCOMPARE(shown.quitCaption, QStringLiteral("Выход"));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
