// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/random.h"
#include "tests/support/testsources.h"

#include <QTest>

#include <map>
#include <optional>
#include <set>

using quillmark::random;

// Pins down random(), which turns values of a source from 0 to 32767 into a number between two
// inclusive bounds, optionally leaving one value out. Scripted sources show which values are
// accepted, which are drawn again and how many are used up; a sweep over all source values proves
// exact uniformity, and a seeded source confirms that every allowed value turns up. The rows
// travel through QVariant, hence the metatype declarations for vector and optional.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Lets one table serve both forms of the call: an empty iskl goes to the form without an excluded
// value.
int draw(quillmark::RandomSource &source, int from, int before, std::optional<int> iskl)
{
    return iskl ? random(source, from, before, *iskl) : random(source, from, before);
}

} // namespace

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void rejectedRangeGivesZeroWithoutDrawing_data();
    void rejectedRangeGivesZeroWithoutDrawing();
    void scriptedDraw_data();
    void scriptedDraw();
    void modulusIsExactlyUniform_data();
    void modulusIsExactlyUniform();
    void everyAdmissibleValueOccurs_data();
    void everyAdmissibleValueOccurs();
};

void TestRandom::rejectedRangeGivesZeroWithoutDrawing_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");
    QTest::addColumn<std::optional<int>>("iskl");

    // Rows fall into three groups: bounds in the wrong order, an upper bound above 32000, and
    // ranges with nothing left to return. In -3 to 0 negatives do not count, so excluding 0
    // empties the range.
    QTest::newRow("from above before") << 5 << 3 << std::optional<int>();
    QTest::newRow("before above cap") << 0 << 32001 << std::optional<int>();
    QTest::newRow("before above cap, with iskl") << 0 << 40000 << std::optional<int>(3);
    QTest::newRow("only negative values") << -5 << -1 << std::optional<int>();
    QTest::newRow("only value is iskl") << 4 << 4 << std::optional<int>(4);
    QTest::newRow("only non-negative value is iskl") << -3 << 0 << std::optional<int>(0);
}

// A rejected range, or one without any admissible value, must neither hang
// nor consume chance.
void TestRandom::rejectedRangeGivesZeroWithoutDrawing()
{
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(std::optional<int>, iskl);

    // The three 7s are there to be noticed: a draw for 0 to 32001 would return 7 instead of 0, and
    // a redraw loop would run the script dry instead of hanging.
    ScriptedSource source({7, 7, 7});
    QCOMPARE(draw(source, from, before, iskl), 0);
    QCOMPARE(source.consumed(), std::size_t(0));
}

void TestRandom::scriptedDraw_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");
    QTest::addColumn<std::optional<int>>("iskl");
    QTest::addColumn<std::vector<int>>("script");
    QTest::addColumn<int>("expected");
    // Number of script values the call must use; it tells a redraw from a value accepted too
    // early.
    QTest::addColumn<int>("consumed");

    const std::optional<int> none;
    // Single-value ranges at every modulus; the script shows which one is used.
    QTest::newRow("7..7 draws mod 10") << 7 << 7 << none << std::vector{3, 17} << 7 << 2;
    // The modulus is the smallest power of ten above the upper bound. Here 20 gives 20 and is
    // refused, then 110 gives 10; modulo 10 could never give 10.
    QTest::newRow("10..10 draws mod 100") << 10 << 10 << none << std::vector{20, 110} << 10 << 2;
    QTest::newRow("99..99 draws mod 100") << 99 << 99 << none << std::vector{32699} << 99 << 1;
    QTest::newRow("100..100 draws mod 1000") << 100 << 100 << none << std::vector{200, 1100} << 100 << 2;
    QTest::newRow("999..999 draws mod 1000") << 999 << 999 << none << std::vector{31999} << 999 << 1;
    QTest::newRow("1000..1000 draws mod 10000") << 1000 << 1000 << none << std::vector{2000, 11000} << 1000 << 2;
    QTest::newRow("9999..9999 draws mod 10000") << 9999 << 9999 << none << std::vector{29999} << 9999 << 1;
    // From 10000 up there is no modulus. Reduced modulo 10000, the first value would be 0; taken
    // as it is, 20000 lies outside the range and is refused.
    QTest::newRow("10000..10000 takes the value") << 10000 << 10000 << none << std::vector{20000, 10000} << 10000 << 2;
    QTest::newRow("32000..32000 takes the value") << 32000 << 32000 << none << std::vector{32767, 32000} << 32000 << 2;
    QTest::newRow("0..32000 reaches above 10000") << 0 << 32000 << none << std::vector{32001, 12345} << 12345 << 2;

    // A value from the incomplete last block of 0..32767 is drawn again.
    QTest::newRow("cut-off mod 10") << 0 << 9 << none << std::vector{32760, 32767, 32759} << 9 << 3;
    QTest::newRow("cut-off mod 100") << 0 << 99 << none << std::vector{32700, 32699} << 99 << 2;
    QTest::newRow("cut-off mod 1000") << 0 << 999 << none << std::vector{32000, 31999} << 999 << 2;
    QTest::newRow("cut-off mod 10000") << 0 << 9999 << none << std::vector{30000, 29999} << 9999 << 2;

    // 0 and 4 miss the range and 12 gives 2. Refusing a value keeps the results even, where
    // clamping it would favour the bounds.
    QTest::newRow("outside the range is drawn again") << 1 << 3 << none << std::vector{0, 4, 12} << 2 << 3;
    QTest::newRow("symbol codes") << 53 << 57 << none << std::vector{152, 57} << 57 << 2;
    // The range acts as 0 to 3: 9 is refused, 3 is taken.
    QTest::newRow("negative from admits nothing below 0") << -5 << 3 << none << std::vector{9, 3} << 3 << 2;
    QTest::newRow("iskl is drawn again") << 0 << 9 << std::optional(5) << std::vector{5, 15, 6} << 6 << 3;
    // 12345 gives 5 at once, since excluding 12 takes nothing out of 0 to 9.
    QTest::newRow("iskl outside the range changes nothing")
        << 0 << 9 << std::optional(12) << std::vector{12345} << 5 << 1;
}

void TestRandom::scriptedDraw()
{
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(std::optional<int>, iskl);
    QFETCH(std::vector<int>, script);
    QFETCH(int, expected);
    QFETCH(int, consumed);

    ScriptedSource source(script);
    // The result comes first because consumed() counts only what the call has already used.
    QCOMPARE(draw(source, from, before, iskl), expected);
    QCOMPARE(source.consumed(), std::size_t(consumed));
}

void TestRandom::modulusIsExactlyUniform_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("timesEach");

    // Each count is 32768 divided by the modulus, rounded down: 32768 / 1000 gives 32 full blocks.
    // Without a modulus each value maps to itself, so it comes once.
    QTest::newRow("mod 10") << 9 << 3276;
    QTest::newRow("mod 100") << 99 << 327;
    QTest::newRow("mod 1000") << 999 << 32;
    QTest::newRow("mod 10000") << 9999 << 3;
    QTest::newRow("no modulus") << 32000 << 1;
}

// Fed every source value once, a draw yields every result equally often.
void TestRandom::modulusIsExactlyUniform()
{
    QFETCH(int, before);
    QFETCH(int, timesEach);

    ScriptedSource source = fullSweepSource();
    std::map<int, int> counts;
    // The sweep ends when the source throws for lack of values. This happens inside random(),
    // before the map is touched, so the unfinished last draw leaves no entry behind.
    try {
        for (;;)
            ++counts[random(source, 0, before)];
    } catch (const std::out_of_range &) {
    }
    // A result that never came has no entry, so the loop below could not notice it; the size check
    // does.
    QCOMPARE(int(counts.size()), before + 1);
    for (const auto &[value, count] : counts)
        QVERIFY2(count == timesEach, qPrintable(QStringLiteral("%1 came %2 times").arg(value).arg(count)));
}

void TestRandom::everyAdmissibleValueOccurs_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");
    QTest::addColumn<std::optional<int>>("iskl");

    // One row for each excluded digit, both ends of the range included; the number in the name
    // keeps the rows apart.
    for (int digit = 0; digit <= 9; ++digit)
        QTest::addRow("digits without %d", digit) << 0 << 9 << std::optional(digit);
    QTest::newRow("negative from") << -5 << 3 << std::optional<int>();
    QTest::newRow("letter codes") << 1 << 52 << std::optional<int>();
}

void TestRandom::everyAdmissibleValueOccurs()
{
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(std::optional<int>, iskl);

    SeededSource source;
    std::set<int> seen;
    // For the widest range, 52 letter codes, 5000 draws give each value about 96 chances to
    // appear.
    for (int i = 0; i < 5000; ++i) {
        const int r = draw(source, from, before, iskl);
        QVERIFY(r >= std::max(from, 0) && r <= before);
        // An empty optional never equals an int, so this holds trivially when nothing is excluded.
        QVERIFY(r != iskl);
        seen.insert(r);
    }
    // For -5 to 3 this is 3 - 0 + 1 = 4, and for 0 to 9 without a digit 9. Taking 1 off assumes
    // that iskl lies inside the range, as it does in all rows; a new row must keep to that.
    const int admissible = before - std::max(from, 0) + 1 - (iskl ? 1 : 0);
    QCOMPARE(int(seen.size()), admissible);
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
