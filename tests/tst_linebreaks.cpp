// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The output box's line breaks, found from widths, against the lines Qt's
// own layout makes of the same paragraph when it wraps anywhere and each
// line is moved back to its white space as the box moves a line of Qt's:
// the same lines, in every font the table names, at every width.

#include "tests/support/offscreen.h"
#include "ui/textview/linebreaks.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <QTextLayout>

namespace quillmark {

namespace {

// Returns where each line starts when Qt breaks the text anywhere and endAfterWhiteSpace() then
// moves the line's end back. This is the yardstick LineBreaker is held to, so it has to follow the
// same steps as the box does with a line of Qt's.
QList<int> qtLineStarts(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    // The order inside the loop matters: setLineWidth() fills the line with text,
    // endAfterWhiteSpace() can shorten only a filled line, and the next createLine() goes on from
    // wherever the shortened line ends. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        endAfterWhiteSpace(line, text);
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

QList<int> startsOf(const QList<LineBreaker::Line> &lines)
{
    QList<int> starts;
    for (const LineBreaker::Line &line : lines)
        starts.append(line.start);
    return starts;
}

// Works on its own copy of the font. Without kerning and ligatures a character's width doesn't
// depend on its neighbours, which finding breaks by adding up widths relies on.
QFont unshaped(QFont font)
{
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

class TestLineBreaks : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object, which is when the platform
    // plugin is chosen; in initTestCase() it would come too late.
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void breaksWhereQtBreaks_data();
    void breaksWhereQtBreaks();
    void editsMoveNoLineBeforeTheirReach_data();
    void editsMoveNoLineBeforeTheirReach();
    void knowsPrintableAsciiOnly();
};

void TestLineBreaks::breaksWhereQtBreaks_data()
{
    QTest::addColumn<QString>("text");

    QString password;
    // 7919 leaves 13 when divided by 67, and 67 is prime, so the index steps through all 67
    // characters before it repeats: 0, 13, 26, 39, 52, 65, 11 and so on, giving "0dqD" at the
    // start. The text is mixed yet the same on each run.
    for (int i = 0; i < 3000; ++i)
        password += QChar(u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/*+-_"[(i * 7919) % 67]);
    QTest::newRow("a password of every kind of character") << password;
    QTest::newRow("digits") << QString(2000, u'7');
    QTest::newRow("words") << QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit ").repeated(20);
    QTest::newRow("several spaces between words") << QStringLiteral("lorem   ipsum  dolor sit    amet ").repeated(20);
    QTest::newRow("hyphens and slashes") << QStringLiteral("ab-cd-ef-gh ij-kl-mn op/qr/st uv-wx ").repeated(20);
    QTest::newRow("a long run between words") << QStringLiteral("key ") + QString(300, u'W') + QStringLiteral(" value");
    // The 400 spaces are white space that itself has to be spread over lines at the narrow widths,
    // with a word on either side.
    QTest::newRow("spaces wider than a line") << QStringLiteral("a") + QString(400, u' ') + QStringLiteral("b c");
    QTest::newRow("leading spaces") << QStringLiteral("   fjord fjord fjord").repeated(10);
    QTest::newRow("every printable character")
        << QStringLiteral(
               " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
               .repeated(8);
    QTest::newRow("one character") << QStringLiteral("x");
}

void TestLineBreaks::breaksWhereQtBreaks()
{
    QFETCH(QString, text);

    QFont italic = QGuiApplication::font();
    italic.setItalic(true); // italic glyphs reach past their advance
    QFont large = QGuiApplication::font();
    large.setPointSize(23);
    for (const QFont &font : {unshaped(QGuiApplication::font()), unshaped(italic), unshaped(large)}) {
        // The widths run from one too narrow for a character, where a line must still take
        // something or the layout would never end, to one that holds any of these texts on a
        // single line.
        for (const qreal width : {1.0, 37.5, 125.0, 133.0, 500.0, 1e6}) {
            const LineBreaker breaker(font, width);
            QCOMPARE(startsOf(breaker.lines(text)), qtLineStarts(text, font, width));
        }
    }
}

// An edit moves no line whose break did not look as far as the edit: the
// text from a line's start breaks into the lines that followed it, and an
// edit past each line's reach leaves that line as it was.
void TestLineBreaks::editsMoveNoLineBeforeTheirReach_data()
{
    // An empty "inserted" stands for removing the one character at "at"; otherwise the text is
    // inserted there. The words take 18 * 30 = 540 characters, so 700 and 800 fall inside the run
    // of x, while 200 = 11 * 18 + 2 falls after the "lo" of a "lorem".
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");

    const QString words = QStringLiteral("lorem ipsum dolor ").repeated(30);
    QTest::newRow("a run shortened at a line's start") << words + QString(500, u'x') << 700 << QString();
    QTest::newRow("white space typed into a run") << words + QString(500, u'x') << 800 << QStringLiteral(" ");
    QTest::newRow("a word lengthened") << words << 200 << QStringLiteral("ipsumipsum");
    QTest::newRow("one character off the end") << QString(3000, u'7') << 2999 << QString();
    QTest::newRow("text added at the end") << words << int(words.size()) << QStringLiteral("tail tail");
}

void TestLineBreaks::editsMoveNoLineBeforeTheirReach()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(QString, inserted);

    const LineBreaker breaker(unshaped(QGuiApplication::font()), 125);
    const QList<LineBreaker::Line> before = breaker.lines(text);
    // With only a few lines there might be none before the edit, and the comparisons below would
    // prove little.
    QVERIFY(before.size() > 10);
    QString edited = text;
    if (inserted.isEmpty())
        edited.remove(at, 1);
    else
        edited.insert(at, inserted);
    const QList<LineBreaker::Line> after = breaker.lines(edited);

    // Counts the leading lines that looked at nothing from the edit on. A reach is the position
    // just past the last one looked at, so a reach equal to "at" still leaves the line untouched.
    // The last line is never counted, so there is a line to resume from.
    qsizetype resumed = 0;
    while (resumed + 1 < before.size() && before[resumed].reach <= at)
        ++resumed;
    QCOMPARE(after.mid(0, resumed), before.mid(0, resumed));
    // The rest is broken as a text of its own, whose positions count from 0. Adding the start of
    // the resumed line turns them back into positions in the whole text: with a start of 60, a
    // line at 20 becomes one at 80.
    QList<LineBreaker::Line> rest = breaker.lines(QStringView(edited).mid(before[resumed].start));
    for (LineBreaker::Line &line : rest) {
        line.start += before[resumed].start;
        line.reach += before[resumed].start;
    }
    QCOMPARE(after.mid(resumed), rest);
    // Empty text still has one line, and its reach of 1 lies past the end, so text typed at
    // position 0 counts as within reach.
    QCOMPARE(breaker.lines(QString()), (QList<LineBreaker::Line>{{0, 1}}));
}

// One character outside the range from space to tilde is enough to refuse the whole text, as the
// tab after three plain letters shows; empty text holds none and is accepted.
void TestLineBreaks::knowsPrintableAsciiOnly()
{
    QVERIFY(LineBreaker::knows(u" az~09/*+-_"));
    QVERIFY(LineBreaker::knows(u""));
    QVERIFY(!LineBreaker::knows(u"tab\t"));
    QVERIFY(!LineBreaker::knows(u"\u00A0"));
    QVERIFY(!LineBreaker::knows(u"пароль"));
    QVERIFY(!LineBreaker::knows(u"\u2028"));
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestLineBreaks)
#include "tst_linebreaks.moc"
