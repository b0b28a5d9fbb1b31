// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/generationerror.h"
#include "gen/passwordgenerator.h"
#include "tests/support/passwordrules.h"
#include "tests/support/testsources.h"

#include <QTest>

#include <cerrno>
#include <cmath>
#include <map>

using quillmark::GenerationError;
using quillmark::makePassword;
using quillmark::PasswordBuffer;
using quillmark::PasswordOptions;
using namespace quillmark::testing;

// Checks what makePassword yields, how often each character comes up, in what order it asks its
// random source, and how it treats odd lengths and a failing source. Exact order is pinned by a
// ScriptedSource whose draws and results are written out in the rows, while alphabet and frequency
// are measured on long passwords from a SeededSource. A _data slot fills typed columns and the
// slot of the same name fetches them by column name, once per row. The metatype declarations let
// the option struct and the script vector be stored in those columns.
Q_DECLARE_METATYPE(PasswordOptions)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The draws that make one character of each code from first to last: the
// category, then the code.
std::vector<int> drawsOfCodes(int category, int first, int last)
{
    // Two draws go in per code, so codes 1 to 52 give 104 draws and a password of 52 characters.
    std::vector<int> draws;
    for (int code = first; code <= last; ++code) {
        draws.push_back(category);
        draws.push_back(code);
    }
    return draws;
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name
// alone. Renaming a slot without its _data partner leaves the test without rows to fetch.
class TestPasswordGenerator : public QObject
{
    Q_OBJECT

private slots:
    void drawsInOrder_data();
    void drawsInOrder();
    void alphabetOfEachMode_data();
    void alphabetOfEachMode();
    void categoriesShareEqually_data();
    void categoriesShareEqually();
    void lengthOfPassword_data();
    void lengthOfPassword();
    void sourceFailureFailsThePassword();
};

// clang-format off
void TestPasswordGenerator::drawsInOrder_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    // The type of a streamed value must match its column; std::vector{4, 2, 9} deduces to
    // std::vector<int>, so it does.
    QTest::addColumn<std::vector<int>>("script");
    QTest::addColumn<QString>("expected");

    // Category draw first, character draw second; no category draw without letters.
    QTest::newRow("digits only: one draw a position") << PasswordOptions{} << std::vector{4, 2, 9} << "429";
    // The 3 would select symbols if a category were drawn here; coming out as the digit 3 shows
    // that none is.
    QTest::newRow("symbols on without letters is digits only")
        << PasswordOptions{.useSymbols = true} << std::vector{3, 1} << "31";
    // Letter codes start at 1 with the lower case, so 26 is z and 27 is A, while digits are drawn
    // from 0.
    QTest::newRow("letters: category then character")
        << PasswordOptions{.useLetters = true} << std::vector{2, 26, 1, 0, 2, 27} << "z0A";
    // Without symbols only categories 1 and 2 exist. The 3 is dropped, 1 selects digits and 7 is
    // the digit.
    QTest::newRow("letters: category 3 is drawn again")
        << PasswordOptions{.useLetters = true} << std::vector{3, 1, 7} << "7";
    QTest::newRow("symbols: every category")
        << PasswordOptions{.useLetters = true, .useSymbols = true} << std::vector{3, 55, 1, 7, 2, 52} << "+7Z";
    // Both 5 and 15 end in 5 and are dropped, so one position uses three draws.
    QTest::newRow("exclusion redraws the digit")
        << PasswordOptions{.excludeDigit = true, .excludedDigit = 5} << std::vector{5, 15, 6} << "6";
    // Code 5 after category 2 is the letter e and stays. After category 1 the same 5 is the
    // excluded digit, so 4 is drawn in its place without a new category draw.
    QTest::newRow("exclusion leaves letters alone")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .excludedDigit = 5} << std::vector{2, 5, 1, 5, 4}
        << "e4";
    QTest::newRow("spinner ignored without exclusion")
        << PasswordOptions{.excludedDigit = 5} << std::vector{5} << "5";

    // Walking through the codes in order ties each one to its character, so a swapped or shifted
    // table entry fails here even though the alphabet as a whole would still be right.
    QTest::newRow("letter code table") << PasswordOptions{.useLetters = true} << drawsOfCodes(2, 1, 52) << letters;
    QTest::newRow("symbol code table")
        << PasswordOptions{.useLetters = true, .useSymbols = true} << drawsOfCodes(3, 53, 57) << symbols;
}
// clang-format on

void TestPasswordGenerator::drawsInOrder()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(std::vector<int>, script);
    QFETCH(QString, expected);

    // The length asked for is that of the expected text. Comparing consumed() with the script size
    // then catches a password that comes out right but leaves draws unused.
    ScriptedSource source(script);
    QCOMPARE(makePassword(source, qint32(expected.size()), opts).view(), expected);
    QCOMPARE(source.consumed(), script.size());
}

// clang-format off
void TestPasswordGenerator::alphabetOfEachMode_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    QTest::addColumn<QString>("alphabet");

    QTest::newRow("digits") << PasswordOptions{} << digits;
    QTest::newRow("digits, letters") << PasswordOptions{.useLetters = true} << digits + letters;
    QTest::newRow("digits, letters, symbols")
        << PasswordOptions{.useLetters = true, .useSymbols = true} << digits + letters + symbols;
    QTest::newRow("digits without 0")
        << PasswordOptions{.excludeDigit = true, .excludedDigit = 0} << without(digits, 0);
    QTest::newRow("digits without 5")
        << PasswordOptions{.excludeDigit = true, .excludedDigit = 5} << without(digits, 5);
    QTest::newRow("digits, letters without 0")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .excludedDigit = 0}
        << without(digits, 0) + letters;
    QTest::newRow("all without 0")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 0}
        << without(digits, 0) + letters + symbols;
    QTest::newRow("all without 9")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 9}
        << without(digits, 9) + letters + symbols;
    // Symbols need letters as well, so this row expects the plain digit alphabet.
    QTest::newRow("symbols flag alone") << PasswordOptions{.useSymbols = true} << digits;
    QTest::newRow("symbols flag alone, without 3")
        << PasswordOptions{.excludeDigit = true, .useSymbols = true, .excludedDigit = 3} << without(digits, 3);
}
// clang-format on

// Every character of the mode occurs, and nothing outside it does.
void TestPasswordGenerator::alphabetOfEachMode()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(QString, alphabet);

    // At 20000 positions even the rarest character, a letter with all three categories on, is
    // expected about 128 times (20000 / 156), so a missing one means it cannot be drawn.
    SeededSource source;
    // The buffer has a name because a QStringView does not own the characters it points to.
    const PasswordBuffer buffer = makePassword(source, 20000, opts);
    const QStringView password = buffer.view();
    QCOMPARE(password.size(), 20000);
    const QString mismatch = alphabetMismatch(password, alphabet);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// clang-format off
void TestPasswordGenerator::categoriesShareEqually_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    QTest::addColumn<double>("digitChance");
    QTest::addColumn<double>("letterChance");
    QTest::addColumn<double>("symbolChance");

    // A chance is the share of the category divided by its size. With three categories a digit
    // gets 1/3 of 1/10 = 1/30, a letter 1/3 of 1/52 = 1/156 and a symbol 1/3 of 1/5 = 1/15.
    // Excluding a digit leaves nine to divide by, and letters and symbols keep their chances.
    QTest::newRow("digits") << PasswordOptions{} << 1.0 / 10 << 0.0 << 0.0;
    QTest::newRow("digits, letters") << PasswordOptions{.useLetters = true} << 1.0 / 20 << 1.0 / 104 << 0.0;
    QTest::newRow("digits, letters, symbols")
        << PasswordOptions{.useLetters = true, .useSymbols = true} << 1.0 / 30 << 1.0 / 156 << 1.0 / 15;
    QTest::newRow("digits with exclusion")
        << PasswordOptions{.excludeDigit = true, .excludedDigit = 4} << 1.0 / 9 << 0.0 << 0.0;
    QTest::newRow("digits, letters with exclusion")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .excludedDigit = 4}
        << 1.0 / 18 << 1.0 / 104 << 0.0;
    QTest::newRow("all with exclusion")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 4}
        << 1.0 / 27 << 1.0 / 156 << 1.0 / 15;
}
// clang-format on

// Each category gets the same share of positions, however many characters it
// has. The seeded source makes the counts the same on every run; the bound of
// five standard deviations still catches any character five per cent off.
void TestPasswordGenerator::categoriesShareEqually()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(double, digitChance);
    QFETCH(double, letterChance);
    QFETCH(double, symbolChance);

    constexpr int length = 1'000'000;
    SeededSource source;
    std::map<QChar, int> counts;
    const PasswordBuffer password = makePassword(source, length, opts);
    for (const QChar c : password.view())
        ++counts[c];

    // QVERIFY2 returns from the lambda only, so after a failure in one alphabet the following
    // check calls still run.
    const auto check = [&](const QString &alphabet, double chance) {
        for (const QChar c : alphabet) {
            const double expected = chance * length;
            // Standard deviation of a binomial count. For plain digits 100000 are expected, the
            // deviation is 300 and the bound 1500. A chance of 0 makes both expected count and
            // bound 0, so a category that is off must not occur at all.
            const double bound = 5 * std::sqrt(expected * (1 - chance));
            // The map gives 0 for a character that never came, which then fails against its
            // expected count.
            const int observed = counts[c];
            QVERIFY2(
                std::abs(observed - expected) <= bound,
                qPrintable(
                    QStringLiteral("%1: %2 times, expected %3 ± %4").arg(c).arg(observed).arg(expected).arg(bound)));
        }
    };
    const QString allowedDigits = opts.excludeDigit ? without(digits, opts.excludedDigit) : digits;
    check(allowedDigits, digitChance);
    check(letters, letterChance);
    check(symbols, symbolChance);
    // The excluded digit is not in allowedDigits, so the loop above never looks at it.
    if (opts.excludeDigit)
        QCOMPARE(counts[QChar(u'0' + opts.excludedDigit)], 0);
}

void TestPasswordGenerator::lengthOfPassword_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("characters");

    // The cast gives the value the int type of the column; the LL literal itself is a long long.
    // Every length below one must give an empty password.
    QTest::newRow("lowest 32-bit value") << int(-2147483648LL) << 0;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("preset") << 16 << 16;
    QTest::newRow("upper bound") << 1000000 << 1000000;
}

void TestPasswordGenerator::lengthOfPassword()
{
    QFETCH(int, length);
    QFETCH(int, characters);

    SeededSource source;
    // Letters and symbols are on, so a position takes a category draw as well as a character draw,
    // and the size must still count characters, not draws.
    QCOMPARE(makePassword(source, length, PasswordOptions{.useLetters = true, .useSymbols = true}).view().size(),
             characters);
}

void TestPasswordGenerator::sourceFailureFailsThePassword()
{
    // Throws on the first draw, so no character can be made.
    class FailingSource final : public quillmark::RandomSource
    {
    public:
        int next() override { throw GenerationError(quillmark::RandomnessFault::SystemError, EIO); }
    } source;
    // The exception has to reach the caller. Catching it inside and returning a short or empty
    // password would fail this test.
    QVERIFY_THROWS_EXCEPTION(GenerationError, makePassword(source, 4, PasswordOptions{}));
}

// Runs the tests without creating an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestPasswordGenerator)
#include "tst_passwordgenerator.moc"
