// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systemrandomsource.h"

#include <QTest>

#include <array>
#include <cmath>
#include <cstdint>

using quillmark::SystemRandomSource;

class TestSystemRandomSource : public QObject
{
    Q_OBJECT

private slots:
    void wordsCoverTheRangeEvenly();
    void twoSourcesDiffer();
};

// Far more words than one block, in 256 buckets by the top eight of the 32
// bits: a source that lost or stuck a bit would empty half of them or leave
// that bit's count far from half. Eight standard deviations keep a sound
// source from ever tripping it.
void TestSystemRandomSource::wordsCoverTheRangeEvenly()
{
    constexpr int draws = 1'000'000;
    SystemRandomSource source;
    std::array<int, 256> buckets{};
    std::array<int, 32> bitsSet{};
    for (int i = 0; i < draws; ++i) {
        const std::uint32_t word = source.nextWord();
        ++buckets[word >> 24];
        for (int bit = 0; bit < 32; ++bit)
            bitsSet[bit] += (word >> bit) & 1;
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
    std::array<std::uint32_t, 8> a{};
    std::array<std::uint32_t, 8> b{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = first.nextWord();
        b[i] = second.nextWord();
    }
    QVERIFY(a != b);
}

QTEST_APPLESS_MAIN(TestSystemRandomSource)
#include "tst_systemrandomsource.moc"
