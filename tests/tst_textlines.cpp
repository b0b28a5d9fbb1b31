// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The output box's lines after an edit, followed edit by edit, against the
// lines of the same text broken afresh: the same lines, starts, ends and
// heights, whether the edit stays in one paragraph or splits, joins or
// replaces them, and whether the paragraph is broken from widths or laid
// out whole.

#include "tests/support/offscreen.h"
#include "ui/textview/textlines.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace quillmark {

namespace {

using Edit = std::function<void(QTextCursor &)>;

// Both sides of a comparison must get the same font and the same width, or their lines would break
// differently for reasons other than the edit. Needs the application object to exist.
QFont unshaped()
{
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Puts each line into words, so that a failed QCOMPARE of two lists shows the first line that
// differs with its figures.
QStringList describe(const TextLines &lines)
{
    QStringList text;
    for (int i = 0; i < lines.count(); ++i) {
        const TextLines::Line line = lines.line(i);
        text += QStringLiteral("%1-%2 at %3, %4 high%5")
                    .arg(line.start)
                    .arg(line.end)
                    .arg(line.top)
                    .arg(line.height)
                    .arg(line.endsParagraph ? QStringLiteral(", the paragraph's last") : QString());
    }
    return text;
}

} // namespace

class TestTextLines : public QObject
{
    Q_OBJECT

public:
    // QTest calls this before it constructs the application, which is when Qt settles on a
    // platform; any later would have no effect.
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void editsLeaveTheLinesOfTheTextAfresh_data();
    void editsLeaveTheLinesOfTheTextAfresh();
    void composedTextStandsAtItsPlace();
};

void TestTextLines::editsLeaveTheLinesOfTheTextAfresh_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Edit>("edit");

    // 3000 characters without a space; words below has 27 * 40 = 1080 with spaces to break at. The
    // positions in the rows rest on these lengths.
    const QString password = QStringLiteral("x7*Q-_9/+k").repeated(300);
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ").repeated(40);
    // The edits run after this function has returned, so they capture by value; references to its
    // locals would dangle.
    const auto at = [](int position, auto then) {
        return Edit([=](QTextCursor &cursor) {
            cursor.setPosition(position);
            then(cursor);
        });
    };
    // Starts from wherever at() put the cursor and removes the count characters after it.
    const auto erase = [](int count) {
        return [count](QTextCursor &cursor) {
            cursor.setPosition(cursor.position() + count, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        };
    };
    const auto insert = [](const QString &text) { return [text](QTextCursor &cursor) { cursor.insertText(text); }; };

    QTest::newRow("BackSpace at the end") << password << at(3000, [](QTextCursor &c) { c.deletePreviousChar(); });
    QTest::newRow("the first character deleted") << password << at(0, erase(1));
    QTest::newRow("typed in the middle") << password << at(1234, insert(QStringLiteral("ab")));
    // Wide letters among narrow ones move the ends of the lines they leave
    // or join.
    const QString mixed = QStringLiteral("iiiiiiiiiW").repeated(300);
    // Groups of ten end in the wide letter, so position 1509 is a W and 1500 the start of a group.
    QTest::newRow("a wide letter deleted") << mixed << at(1509, erase(1));
    QTest::newRow("wide letters typed") << mixed << at(1500, insert(QStringLiteral("WWW")));
    QTest::newRow("a space typed into a run") << words + password << at(1500, insert(QStringLiteral(" ")));
    QTest::newRow("a word shortened") << words << at(300, erase(3));
    QTest::newRow("a paragraph split") << password << at(1500, [](QTextCursor &c) { c.insertBlock(); });
    // Position 1080, just past words, is the paragraph break itself; erasing it leaves one
    // paragraph of 4080 characters.
    QTest::newRow("two paragraphs joined")
        << words + QStringLiteral("\n") + password << at(int(words.size()), erase(1));
    // Three line feeds turn one paragraph into four, the third of them empty.
    QTest::newRow("paragraphs pasted in") << password << at(10, insert(QStringLiteral("one\ntwo\n\nthree")));
    QTest::newRow("everything replaced") << words + QStringLiteral("\n") + words << Edit([](QTextCursor &c) {
        c.select(QTextCursor::Document);
        c.insertText(QStringLiteral("short\ntext"));
    });
    QTest::newRow("a letter of another script typed") << password << at(500, insert(QStringLiteral("ж")));
    QTest::newRow("the letter of another script deleted") << QStringLiteral("ж") + password << at(0, erase(1));
    // Breaks the line but stays inside the paragraph, unlike a line feed, which starts a new one.
    QTest::newRow("a line separator typed") << words << at(100, insert(QString(QChar::LineSeparator)));
    QTest::newRow("all deleted") << password << Edit([](QTextCursor &c) {
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    });
}

void TestTextLines::editsLeaveTheLinesOfTheTextAfresh()
{
    QFETCH(QString, text);
    QFETCH(Edit, edit);

    QTextDocument document;
    document.setPlainText(text);
    TextLines followed(document);
    followed.reset(unshaped(), 200);
    // Connected after reset() and before the edit, so followed hears of just the edit. The slot
    // runs directly, which brings its lines up to date by the time edit() returns.
    connect(&document, &QTextDocument::contentsChange, this,
            [&followed](int from, int removed, int added) { followed.update(from, removed, added); });
    QTextCursor cursor(&document);
    edit(cursor);

    // Cloned after the edit, so it holds the final text and its lines are broken with no knowledge
    // of how that text came about.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    TextLines afresh(*copy);
    afresh.reset(unshaped(), 200);
    // An emptied document must still have a line; without this check two empty lists would pass as
    // equal.
    QVERIFY(afresh.count() > 0);
    QCOMPARE(describe(followed), describe(afresh));
    // characterCount() includes the closing paragraph separator, so the last valid position is one
    // less. Once all is deleted it is 1, and the three positions are all 0.
    for (const int position : {0, int(document.characterCount() / 2), document.characterCount() - 1})
        QCOMPARE(followed.lineOf(position), afresh.lineOf(position));
}

// An input method's text is drawn at the cursor and moves what follows it,
// but the document's positions stay the document's.
void TestTextLines::composedTextStandsAtItsPlace()
{
    QTextDocument document;
    document.setPlainText(QString(400, u'7'));
    TextLines lines(document);
    lines.reset(unshaped(), 200);
    const int before = lines.count();
    const TextLines::Line first = lines.line(0);

    // Composes 600 letters at position 3 with the input method's cursor after the first of them.
    lines.setPreedit(first.start + 3, QString(600, u'w'), 1, {});
    QVERIFY(lines.count() > before);
    const TextLines::Shown shown = lines.shown(lines.lineOf(3));
    // Position 3 shows at the composing cursor, 3 + 1 = 4, while position 5 lies behind the
    // composed text, at 5 + 600 = 605. The way back from 605 must give 5 again.
    QCOMPARE(shown.placing().toLayout(3), 4);
    QCOMPARE(shown.placing().toLayout(5), 605);
    QCOMPARE(shown.placing().toDocument(605), 5);
    // The paragraph shows 1000 characters, yet line ends still count the document's own 400.
    QCOMPARE(lines.line(lines.count() - 1).end, 400);

    // An empty text ends the composing, and the lines must return to what they were before it.
    lines.setPreedit(3, QString(), 0, {});
    QCOMPARE(lines.count(), before);
    QCOMPARE(lines.line(0).end, first.end);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestTextLines)
#include "tst_textlines.moc"
