// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The window draws each position as one uniform pick from positionOutcomes();
// that is only the password rule if every character's share of the list is
// exactly its chance under drawByPosition(), found here by feeding the rule
// every source value.

#include "gen/positionoutcomes.h"
#include "tests/support/rulechances.h"

#include <QTest>

#include <cmath>
#include <map>

using quillmark::PasswordOptions;

Q_DECLARE_METATYPE(PasswordOptions)

class TestPositionOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void sharesAreTheRulesChances_data();
    void sharesAreTheRulesChances();
};

void TestPositionOutcomes::sharesAreTheRulesChances_data()
{
    QTest::addColumn<PasswordOptions>("opts");

    QTest::newRow("digits") << PasswordOptions{};
    for (const int digit : {0, 4, 9})
        QTest::addRow("digits without %d", digit) << PasswordOptions{.excludeDigit = true, .excludedDigit = digit};
    QTest::newRow("exclusion out of range") << PasswordOptions{.excludeDigit = true, .excludedDigit = 12};
    QTest::newRow("negative exclusion") << PasswordOptions{.excludeDigit = true, .excludedDigit = -1};
    QTest::newRow("symbols flag alone") << PasswordOptions{.useSymbols = true};
    QTest::newRow("letters") << PasswordOptions{.useLetters = true};
    for (const int digit : {0, 9}) {
        QTest::addRow("letters without %d", digit)
            << PasswordOptions{.excludeDigit = true, .useLetters = true, .excludedDigit = digit};
    }
    QTest::newRow("symbols") << PasswordOptions{.useLetters = true, .useSymbols = true};
    for (const int digit : {0, 9}) {
        QTest::addRow("symbols without %d", digit)
            << PasswordOptions{.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = digit};
    }
}

void TestPositionOutcomes::sharesAreTheRulesChances()
{
    QFETCH(PasswordOptions, opts);

    const std::vector<QChar> outcomes = quillmark::positionOutcomes(opts);
    std::map<QChar, int> entries;
    for (const QChar c : outcomes)
        ++entries[c];
    const std::map<QChar, double> chances = quillmark::testing::positionChances(opts);
    QCOMPARE(entries.size(), chances.size());
    for (const auto &[c, chance] : chances) {
        const double share = double(entries[c]) / double(outcomes.size());
        // One entry more or less moves a share by 1/size, far above rounding.
        QVERIFY2(std::abs(share - chance) < 1e-12,
                 qPrintable(QStringLiteral("%1: %2 of %3 entries, chance %4")
                                .arg(c)
                                .arg(entries[c])
                                .arg(outcomes.size())
                                .arg(chance, 0, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestPositionOutcomes)
#include "tst_positionoutcomes.moc"
