// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systemrandomsource.h"

#include <QTest>

#include <array>
#include <cmath>

using quillmark::SystemRandomSource;

class TestSystemRandomSource : public QObject
{
    Q_OBJECT

private slots:
    void valuesCoverTheRangeEvenly();
    void twoSourcesDiffer();
};

// Far more draws than one block, in 256 buckets by the top eight of the
// fifteen bits: a source that lost or stuck a bit would empty half of them.
// Eight standard deviations keep a sound source from ever tripping it.
void TestSystemRandomSource::valuesCoverTheRangeEvenly()
{
    constexpr int draws = 1'000'000;
    SystemRandomSource source;
    std::array<int, 256> buckets{};
    std::array<int, 15> bitsSet{};
    for (int i = 0; i < draws; ++i) {
        const int value = source.next();
        QVERIFY(value >= 0 && value <= 32767);
        ++buckets[value >> 7];
        for (int bit = 0; bit < 15; ++bit)
            bitsSet[bit] += (value >> bit) & 1;
    }
    const double expected = draws / 256.0;
    for (const int count : buckets)
        QVERIFY2(std::abs(count - expected) < 8 * std::sqrt(expected), qPrintable(QString::number(count)));
    for (const int count : bitsSet)
        QVERIFY2(std::abs(count - draws / 2.0) < 8 * std::sqrt(draws / 4.0), qPrintable(QString::number(count)));
}

void TestSystemRandomSource::twoSourcesDiffer()
{
    SystemRandomSource first;
    SystemRandomSource second;
    std::array<int, 16> a{};
    std::array<int, 16> b{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = first.next();
        b[i] = second.next();
    }
    QVERIFY(a != b);
}

QTEST_APPLESS_MAIN(TestSystemRandomSource)
#include "tst_systemrandomsource.moc"
