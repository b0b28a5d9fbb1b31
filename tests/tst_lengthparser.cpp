// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/generationerror.h"
#include "gen/lengthparser.h"

#include <QLocale>
#include <QTest>

using quillmark::GenerationError;
using quillmark::GenerationFailure;
using quillmark::parseLength;

// Checks how parseLength turns typed text into an int under a given QLocale, and how it reports
// text it refuses. The functions ending in _data fill tables of locale, text and outcome, and Qt
// Test runs the function named without that suffix once for each row. Accepted rows compare the
// returned value; rejected rows catch GenerationError and compare its kind and the text it
// carries. The last test does the same for one very long text built in place. GenerationFailure is
// declared to the meta-type system because it serves as a column type.
Q_DECLARE_METATYPE(GenerationFailure)

class TestLengthParser : public QObject
{
    Q_OBJECT

private slots:
    void acceptedText_data();
    void acceptedText();
    void rejectedText_data();
    void rejectedText();
    void longTextIsKeptWhole();
};

// clang-format off
void TestLengthParser::acceptedText_data()
{
    // The columns come before the rows, and the values streamed into a row must follow them in
    // order and type. QFETCH later looks them up by these names.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    for (const char *locale : {"C", "en_US", "ru_RU", "de_DE"}) {
        // The locale goes into the row name, as in "ru_RU: preset", so that rows of different
        // passes keep distinct names. The reference returned lets the caller stream the values
        // into the new row.
        const auto row = [locale](const char *name) -> QTestData & { return QTest::addRow("%s: %s", locale, name); };
        row("initial zero") << locale << "0" << 0;
        row("preset") << locale << "16" << 16;
        row("negative") << locale << "-3" << -3;
        row("explicit plus") << locale << "+5" << 5;
        row("blanks around") << locale << "  12  " << 12;
        row("tabs and line breaks around") << locale << "\t12\r\n" << 12;
        row("leading zeros") << locale << "0012" << 12;
        row("exponent") << locale << "1e1" << 10;
        row("capital exponent with sign") << locale << "2E+1" << 20;
        // 25e-1 is 2.5, and the fraction is dropped rather than rounded up.
        row("negative exponent truncates") << locale << "25e-1" << 2;
        // 1e-400 lies below the smallest positive double, about 4.9e-324, yet the text counts as a
        // tiny number that truncates to 0 and not as a failure.
        row("tiny number") << locale << "1e-400" << 0;
        row("many zeros times a large exponent") << locale << "0000000000000000000001e6" << 1000000;
        // Zero is zero however large the exponent: no digit count may say otherwise.
        row("zero times a large exponent") << locale << "0e11" << 0;
        row("negative zero times a large exponent") << locale << "-0e20" << 0;
        row("zeros times a huge exponent") << locale << "00e99" << 0;
        row("zero times an exponent past every length") << locale << "0e99999999999999999999" << 0;
        // The bound is inclusive: 1000000 passes here, and 1000001 is among the rejected rows as
        // above the limit.
        row("upper bound") << locale << "1000000" << 1000000;
        // Negative values are accepted down to the 32-bit minimum; the limit of one million
        // applies upwards only. The LL suffix keeps 2147483648 representable before the minus is
        // applied, and the cast then yields the int.
        row("lowest 32-bit value") << locale << "-2147483648" << int(-2147483648LL);
    }

    // Decimal and group separators follow the locale.
    QTest::newRow("en_US: seven point nine") << "en_US" << "7.9" << 7;
    QTest::newRow("ru_RU: seven point nine") << "ru_RU" << "7,9" << 7;
    QTest::newRow("de_DE: seven point nine") << "de_DE" << "7,9" << 7;
    QTest::newRow("C: seven point nine") << "C" << "7.9" << 7;
    // Truncation goes towards zero: -0.5 gives 0, where rounding down would give -1.
    QTest::newRow("en_US: minus one half") << "en_US" << "-0.5" << 0;
    QTest::newRow("ru_RU: minus one half") << "ru_RU" << "-0,5" << 0;
    QTest::newRow("en_US: fraction only") << "en_US" << ".5" << 0;
    QTest::newRow("en_US: trailing point") << "en_US" << "12." << 12;
    QTest::newRow("en_US: group separator") << "en_US" << "1,234" << 1234;
    // Group separators are not checked for position, so 1,23 reads as 123 and, in the next row,
    // 1,,2 as 12.
    QTest::newRow("en_US: group separator anywhere") << "en_US" << "1,23" << 123;
    QTest::newRow("en_US: doubled group separator") << "en_US" << "1,,2" << 12;
    QTest::newRow("C: comma groups") << "C" << "1,5" << 15;
    // The point is the German group separator, so 1.5 reads as 15 and not as one and a half.
    QTest::newRow("de_DE: point groups") << "de_DE" << "1.5" << 15;
    QTest::newRow("de_DE: groups and decimals") << "de_DE" << "1.000,75" << 1000;
    QTest::newRow("ru_RU: no-break space groups") << "ru_RU" << "1\u00a0234" << 1234;
    QTest::newRow("ru_RU: ordinary space groups") << "ru_RU" << "1 234" << 1234;
    // The exponent is applied before the fraction is dropped: 0.0000001 times 10^7 is 1, while
    // truncating the mantissa first would give 0.
    QTest::newRow("en_US: exponent after decimals") << "en_US" << "0.0000001e7" << 1;
    QTest::newRow("ru_RU: zero with decimals times a large exponent") << "ru_RU" << "0,0e12" << 0;
    QTest::newRow("en_US: zeros with decimals times a huge exponent") << "en_US" << "-000.000e400" << 0;

    // Where the group separator is a space of any width, all three spaces group.
    QTest::newRow("ru_RU: narrow no-break space groups") << "ru_RU" << "1\u202f234" << 1234;
    QTest::newRow("fr_FR: narrow no-break space groups") << "fr_FR" << "1\u202f234" << 1234;
    QTest::newRow("fr_FR: no-break space groups") << "fr_FR" << "1\u00a0234" << 1234;
    QTest::newRow("fr_FR: ordinary space groups") << "fr_FR" << "1 234" << 1234;
    QTest::newRow("sv_SE: mixed space groups") << "sv_SE" << "1\u202f000\u00a0000" << 1000000;
    // Where it is U+2019, as the Swiss locales write it, the keyboard's apostrophe groups too.
    QTest::newRow("de_CH: apostrophe groups") << "de_CH" << "1'000'000" << 1000000;
    QTest::newRow("de_CH: the locale's own separator groups") << "de_CH" << "1\u2019234" << 1234;
    // Both apostrophes may occur in one number. The value 1000000.5 passes because the limit holds
    // for the truncated 1000000.
    QTest::newRow("de_CH: mixed apostrophe groups") << "de_CH" << "1\u2019000'000.5" << 1000000;
    QTest::newRow("it_CH: apostrophe groups") << "it_CH" << "12'345" << 12345;
    QTest::newRow("wae_CH: apostrophe groups before a decimal comma") << "wae_CH" << "1'234,9" << 1234;

    // Locales whose signs are not the ASCII ones: a Unicode minus (sv_SE),
    // direction marks before the sign (he_IL, ar_EG), or both (fa_IR). Their
    // own spelling, the keyboard's ASCII sign and marks around either read alike.
    for (const char *locale : {"sv_SE", "he_IL", "ar_EG", "fa_IR"}) {
        const auto row = [locale](const char *name) -> QTestData & { return QTest::addRow("%s: %s", locale, name); };
        // The signs are taken from QLocale, so these rows follow the locale data of the Qt in use;
        // negativeSign() may hold a direction mark besides the sign itself.
        const QLocale regional(QString::fromLatin1(locale));
        row("regional minus") << locale << regional.negativeSign() + u'5' << -5;
        row("regional plus") << locale << regional.positiveSign() + u'5' << 5;
        row("regional minus in the exponent") << locale << QStringLiteral("25e") + regional.negativeSign() + u'1' << 2;
        row("ASCII minus") << locale << "-5" << -5;
        row("ASCII plus") << locale << "+5" << 5;
        row("ASCII plus in the exponent") << locale << "1E+06" << 1000000;
        row("ASCII minus in the exponent") << locale << "1e-0" << 1;
        row("left-to-right mark before the sign") << locale << "\u200e-5" << -5;
        row("right-to-left mark before the sign") << locale << "\u200f-5" << -5;
        row("Arabic letter mark after the sign") << locale << "-\u061c5" << -5;
        row("marks on both sides of the sign") << locale << "  \u200e-\u200e5 " << -5;
        row("marks around the exponent's sign") << locale << "3e\u200f+\u200f1" << 30;
    }
    QTest::newRow("sv_SE: Unicode minus") << "sv_SE" << "\u22125" << -5;
    QTest::newRow("fa_IR: Unicode minus without its mark") << "fa_IR" << "\u22125" << -5;
    QTest::newRow("he_IL: minus one half") << "he_IL" << "-0.5" << 0;
    QTest::newRow("ps_AF: marks on both sides, as the locale writes them") << "ps_AF" << "\u200e-\u200e7" << -7;
}
// clang-format on

void TestLengthParser::acceptedText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, expected);

    // A rejection is caught so that the row fails with the error's own words instead of an
    // exception leaving the test function.
    try {
        QCOMPARE(parseLength(text, QLocale(locale)), expected);
    } catch (const GenerationError &error) {
        QFAIL(qPrintable(QStringLiteral("rejected: %1").arg(QString::fromLatin1(error.what()))));
    }
}

// clang-format off
void TestLengthParser::rejectedText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<GenerationFailure>("kind");

    // The four kinds stand for nothing typed, no valid number, a number outside int, and an int
    // above one million. A text past the 32-bit range is reported as that and not as above the
    // limit.
    const GenerationFailure notGiven = GenerationFailure::LengthMissing;
    const GenerationFailure notANumber = GenerationFailure::LengthNotANumber;
    const GenerationFailure outOfRange = GenerationFailure::LengthOutside32Bits;
    const GenerationFailure tooLong = GenerationFailure::LengthAboveLimit;

    QTest::newRow("empty") << "en_US" << "" << notGiven;
    QTest::newRow("blanks only") << "ru_RU" << "   " << notGiven;
    QTest::newRow("letters") << "en_US" << "abc" << notANumber;
    QTest::newRow("trailing letters") << "en_US" << "12abc" << notANumber;
    QTest::newRow("lone minus") << "en_US" << "-" << notANumber;
    QTest::newRow("lone plus") << "en_US" << "+" << notANumber;
    QTest::newRow("double sign") << "en_US" << "--1" << notANumber;
    QTest::newRow("blank after sign") << "en_US" << "- 1" << notANumber;
    QTest::newRow("lone point") << "en_US" << "." << notANumber;
    QTest::newRow("leading group separator") << "en_US" << ",5" << notANumber;
    QTest::newRow("group separator after decimals") << "en_US" << "1.5,0" << notANumber;
    QTest::newRow("space is no group separator in en_US") << "en_US" << "1 2" << notANumber;
    QTest::newRow("point in ru_RU") << "ru_RU" << "7.9" << notANumber;
    QTest::newRow("exponent without digits") << "en_US" << "1e" << notANumber;
    QTest::newRow("exponent without mantissa") << "en_US" << "e1" << notANumber;
    // A zero mantissa excuses a huge exponent but not a missing one.
    QTest::newRow("zero exponent without digits") << "en_US" << "0e" << notANumber;
    QTest::newRow("hexadecimal") << "en_US" << "0x10" << notANumber;
    QTest::newRow("infinity") << "en_US" << "inf" << notANumber;
    QTest::newRow("infinity sign") << "en_US" << "\u221e" << notANumber;
    QTest::newRow("not a number") << "en_US" << "NaN" << notANumber;
    QTest::newRow("unicode minus") << "en_US" << "\u22125" << notANumber;
    QTest::newRow("arabic-indic digits") << "en_US" << "\u0661\u0662" << notANumber;
    QTest::newRow("fullwidth digits") << "ru_RU" << "\uff11\uff12" << notANumber;
    QTest::newRow("no-break space in en_US") << "en_US" << "1\u00a0234" << notANumber;
    QTest::newRow("narrow no-break space in de_DE") << "de_DE" << "1\u202f234" << notANumber;
    QTest::newRow("apostrophe in en_US") << "en_US" << "1'234" << notANumber;
    QTest::newRow("right single quotation mark in de_DE") << "de_DE" << "1\u2019234" << notANumber;
    QTest::newRow("leading apostrophe in de_CH") << "de_CH" << "'5" << notANumber;
    // U+02BC and, in the next row, U+2018 look like the Swiss separator U+2019 but are other
    // characters, so they do not group.
    QTest::newRow("modifier letter apostrophe in de_CH") << "de_CH" << "1\u02bc234" << notANumber;
    QTest::newRow("left single quotation mark in de_CH") << "de_CH" << "1\u2018234" << notANumber;
    // Marks are skipped only around a sign, and only where the locale puts them there.
    QTest::newRow("mark before the sign in en_US") << "en_US" << "\u200e-5" << notANumber;
    QTest::newRow("mark without a sign") << "he_IL" << "\u200e5" << notANumber;
    QTest::newRow("mark between digits") << "he_IL" << "1\u200e2" << notANumber;
    QTest::newRow("Unicode minus where the locale writes -") << "he_IL" << "\u22125" << notANumber;
    QTest::newRow("ASCII and Unicode minus together") << "sv_SE" << "-\u22125" << notANumber;
    QTest::newRow("lone minus with marks") << "fa_IR" << "\u200e-\u200e" << notANumber;
    QTest::newRow("blank after a sign with marks") << "he_IL" << "\u200e- 5" << notANumber;

    // 1e400 exceeds the largest double, about 1.8e308. It is still a well-formed number, so the
    // kind is out of range and not "not a number".
    QTest::newRow("huge exponent") << "en_US" << "1e400" << outOfRange;
    QTest::newRow("just above 32 bits") << "en_US" << "2147483648" << outOfRange;
    QTest::newRow("just below 32 bits") << "en_US" << "-2147483649" << outOfRange;
    QTest::newRow("twenty digits") << "en_US" << "99999999999999999999" << outOfRange;
    // 0.001 times 10^14 is 10^11: the small mantissa must not hide the size of the result.
    QTest::newRow("small number times a large exponent") << "en_US" << "0.001e14" << outOfRange;

    QTest::newRow("just above the upper bound") << "en_US" << "1000001" << tooLong;
    QTest::newRow("largest 32-bit value") << "en_US" << "2147483647" << tooLong;
    QTest::newRow("upper bound by exponent") << "ru_RU" << "1,5e6" << tooLong;
}
// clang-format on

// The kind says which sentence the window shows; the detail is what it
// quotes, so it must be the text exactly as typed.
void TestLengthParser::rejectedText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(GenerationFailure, kind);

    try {
        // The return value is of no interest: reaching the next line at all means that no
        // exception came.
        parseLength(text, QLocale(locale));
        QFAIL("the text was accepted");
    } catch (const GenerationError &error) {
        QVERIFY2(error.kind() == kind, error.what());
        // Compared untrimmed: for the row of three blanks the detail has to be those three blanks.
        QCOMPARE(error.detail(), text);
    }
}

// Shortening a pasted text for the dialog is the window's business: the
// error hands on all ten million digits.
void TestLengthParser::longTextIsKeptWhole()
{
    const QString typed(10'000'000, u'9');
    try {
        parseLength(typed, QLocale(QLocale::English));
        QFAIL("ten million digits were accepted");
    } catch (const GenerationError &error) {
        QVERIFY2(error.kind() == GenerationFailure::LengthOutside32Bits, error.what());
        QCOMPARE(error.detail(), typed);
    }
}

QTEST_APPLESS_MAIN(TestLengthParser)
#include "tst_lengthparser.moc"
