// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/lengthparser.h"
#include "gen/strength.h"
#include "tests/support/rulechances.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

using quillmark::alphabetSize;
using quillmark::maxPasswordLength;
using quillmark::PasswordOptions;
using quillmark::PasswordStrength;
using quillmark::passwordStrength;
using quillmark::testing::positionChances;

// Holds the bits passwordStrength() reports against bits worked out from the chance of each
// character at one position. initTestCase() fills m_positionChances once; matchesEnumeration() and
// longestPassword() look it up by an index that also picks the entry of modes, so the two lists
// must keep the same order. Short passwords are enumerated outright, while the longest is scaled
// up from a single enumerated position. The sixteen-character figures are fixed texts and do not
// lean on positionChances().
Q_DECLARE_METATYPE(PasswordOptions)

namespace {

struct Mode
{
    const char *name;
    PasswordOptions options;
};

// The six modes, the excluded digit varied so that no one digit is special,
// and symbols asked for without letters, which gives digits only.
const std::vector<Mode> modes = {
    {"digits", {}},
    {"digits without 7", {.excludeDigit = true, .excludedDigit = 7}},
    {"digits, letters", {.useLetters = true}},
    {"digits without 0, letters", {.excludeDigit = true, .useLetters = true, .excludedDigit = 0}},
    {"digits, letters, symbols", {.useLetters = true, .useSymbols = true}},
    {"digits without 9, letters, symbols",
     {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 9}},
    {"symbols without letters", {.useSymbols = true}},
};

struct Enumerated
{
    // Minus the base-2 logarithm of the likeliest password's chance.
    double minEntropyBits = 0;
    double shannonBits = 0;
    // Comes to 1 when every password was visited once; matchesEnumeration() checks that before it
    // uses the other two figures.
    double totalChance = 0;
};

// Goes through every password of length characters, its chance the product of
// its characters' chances.
Enumerated enumerate(const std::map<QChar, double> &characters, int length)
{
    std::vector<double> chances;
    for (const auto &[c, chance] : characters)
        chances.push_back(chance);
    // One index into chances per position, starting at the first character everywhere. At length 0
    // the list is empty and the loop runs once with chance 1, which gives 0 bits and a total of 1.
    std::vector<std::size_t> password(std::size_t(length), 0);
    double likeliest = 0;
    Enumerated result;
    for (;;) {
        double chance = 1;
        for (const std::size_t index : password)
            chance *= chances[index];
        likeliest = std::max(likeliest, chance);
        // A chance of 0 would make this 0 times minus infinity, which is NaN, so the map must hold
        // just characters that can come up.
        result.shannonBits -= chance * std::log2(chance);
        result.totalChance += chance;
        std::size_t position = 0;
        // Counts like an odometer whose first position turns fastest. With ten characters and
        // length 2, {9, 0} becomes {0, 1}; {9, 9} resets both, position reaches 2 and the loop
        // ends after 100 passwords.
        while (position < password.size() && ++password[position] == chances.size())
            password[position++] = 0;
        if (position == password.size())
            break;
    }
    result.minEntropyBits = -std::log2(likeliest);
    return result;
}

QByteArray differs(const char *figure, double actual, double expected)
{
    // Seventeen significant digits tell any two doubles apart; the default six could print figures
    // that miss the tolerance as equal.
    return QByteArray(figure) + ": " + QByteArray::number(actual, 'g', 17) + ", enumerated "
        + QByteArray::number(expected, 'g', 17);
}

} // namespace

class TestStrength : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesEnumeration_data();
    void matchesEnumeration();
    void sixteenCharacters_data();
    void sixteenCharacters();
    void longestPassword_data();
    void longestPassword();
    void nothingWithoutLength();

private:
    // Per mode, in the order of modes: sweeping the draws takes a tenth of a
    // second a mode, so it is done once.
    std::vector<std::map<QChar, double>> m_positionChances;
};

void TestStrength::initTestCase()
{
    for (const Mode &mode : modes)
        m_positionChances.push_back(positionChances(mode.options));
}

void TestStrength::matchesEnumeration_data()
{
    QTest::addColumn<std::size_t>("mode");
    QTest::addColumn<int>("length");

    for (std::size_t mode = 0; mode < modes.size(); ++mode) {
        // Each added character multiplies the passwords to visit by the size of the alphabet: ten
        // digits at length 3 already make 1000.
        for (const int length : {0, 1, 2, 3})
            QTest::addRow("%s, %d", modes[mode].name, length) << mode << length;
    }
}

void TestStrength::matchesEnumeration()
{
    QFETCH(std::size_t, mode);
    QFETCH(int, length);

    const PasswordOptions &opts = modes[mode].options;
    const std::map<QChar, double> &characters = m_positionChances[mode];
    QCOMPARE(alphabetSize(opts), int(characters.size()));
    const Enumerated expected = enumerate(characters, length);
    // The expected bits mean something only if the chances add up to 1, so this comes before the
    // comparisons.
    QVERIFY2(std::abs(expected.totalChance - 1) <= 1e-9, "the enumeration missed passwords");

    const PasswordStrength strength = passwordStrength(opts, length);
    QVERIFY2(std::abs(strength.minEntropyBits - expected.minEntropyBits) <= 1e-9,
             differs("min-entropy", strength.minEntropyBits, expected.minEntropyBits));
    QVERIFY2(std::abs(strength.shannonBits - expected.shannonBits) <= 1e-9,
             differs("Shannon", strength.shannonBits, expected.shannonBits));
}

// clang-format off
void TestStrength::sixteenCharacters_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    QTest::addColumn<QString>("shannon");
    QTest::addColumn<QString>("minEntropy");

    // Equal chances make both figures the same: 16 * log2(10) is 53.15, and with nine digits left
    // 16 * log2(9) is 50.72.
    QTest::newRow("digits") << PasswordOptions{} << "53.2" << "53.2";
    QTest::newRow("digits, one excluded")
        << PasswordOptions{.excludeDigit = true, .excludedDigit = 3} << "50.7" << "50.7";
    // Unequal chances push the min-entropy below the Shannon figure. 69.2 bits over 16 characters
    // are about 4.32 each, which is a likeliest character of about 1 in 20.
    QTest::newRow("digits and letters") << PasswordOptions{.useLetters = true} << "88.2" << "69.2";
    QTest::newRow("digits and letters, one digit excluded")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .excludedDigit = 3} << "87.0" << "66.7";
    QTest::newRow("digits, letters and symbols")
        << PasswordOptions{.useLetters = true, .useSymbols = true} << "85.9" << "62.5";
    // Excluding a digit lowers just the Shannon figure here: 62.5 bits stand for a likeliest
    // character of about 1 in 15 in both rows.
    QTest::newRow("the same, one digit excluded")
        << PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 3}
        << "85.1" << "62.5";
}
// clang-format on

void TestStrength::sixteenCharacters()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(QString, shannon);
    QFETCH(QString, minEntropy);

    const PasswordStrength strength = passwordStrength(opts, 16);
    QCOMPARE(QString::number(strength.shannonBits, 'f', 1), shannon);
    QCOMPARE(QString::number(strength.minEntropyBits, 'f', 1), minEntropy);
}

void TestStrength::longestPassword_data()
{
    QTest::addColumn<std::size_t>("mode");

    for (std::size_t mode = 0; mode < modes.size(); ++mode)
        QTest::newRow(modes[mode].name) << mode;
}

// A million characters is far past where the likeliest password's chance
// underflows a double, so the figures must come out finite all the same.
void TestStrength::longestPassword()
{
    QFETCH(std::size_t, mode);

    // Chances multiply from position to position, so bits add up, and one position's figures times
    // the length give the whole password's.
    const Enumerated position = enumerate(m_positionChances[mode], 1);
    const PasswordStrength strength = passwordStrength(modes[mode].options, maxPasswordLength);
    QVERIFY(std::isfinite(strength.minEntropyBits));
    QVERIFY(std::isfinite(strength.shannonBits));
    const double minEntropy = maxPasswordLength * position.minEntropyBits;
    const double shannon = maxPasswordLength * position.shannonBits;
    // A relative tolerance: at 3.3 million bits it allows about 3.3e-6. Doubles of that size lie
    // about 4.7e-10 apart, so the 1e-9 used for short passwords would be barely two steps.
    QVERIFY2(std::abs(strength.minEntropyBits - minEntropy) <= 1e-12 * minEntropy,
             differs("min-entropy", strength.minEntropyBits, minEntropy));
    QVERIFY2(std::abs(strength.shannonBits - shannon) <= 1e-12 * shannon,
             differs("Shannon", strength.shannonBits, shannon));
}

// The length box accepts zero and negative lengths; they make no password.
void TestStrength::nothingWithoutLength()
{
    // Multiplying bits per position by these lengths would give negative figures, and the lowest
    // qint32 cannot even be negated without overflow.
    for (const qint32 length : {-1, std::numeric_limits<qint32>::min()}) {
        const PasswordStrength strength = passwordStrength(
            PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 4}, length);
        // QCOMPARE's tolerance for doubles is relative, so against 0.0 it leaves none.
        QCOMPARE(strength.minEntropyBits, 0.0);
        QCOMPARE(strength.shannonBits, 0.0);
    }
}

QTEST_APPLESS_MAIN(TestStrength)
#include "tst_strength.moc"
