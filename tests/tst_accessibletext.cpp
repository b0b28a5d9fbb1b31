// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <climits>
#include <memory>

namespace quillmark {

using testing::control;

namespace {

// The offsets a client may ask at, relative to the text's length.
enum class At { MinusOne, Zero, Count, PastCount, IntMax };

int offsetFor(At at, int count)
{
    switch (at) {
    case At::MinusOne:
        return -1;
    case At::Zero:
        return 0;
    case At::Count:
        return count;
    case At::PastCount:
        return count + 1;
    case At::IntMax:
        break;
    }
    return INT_MAX;
}

const QList<std::pair<const char *, At>> offsets = {
    {"-1", At::MinusOne}, {"0", At::Zero}, {"count", At::Count}, {"count+1", At::PastCount}, {"2^31-1", At::IntMax}};

const QList<std::pair<const char *, QAccessible::TextBoundaryType>> boundaries = {
    {"char", QAccessible::CharBoundary},         {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary}, {"paragraph", QAccessible::ParagraphBoundary},
    {"line", QAccessible::LineBoundary},         {"none", QAccessible::NoBoundary}};

enum class Around { At, Before, After };

enum class Ask { Text, CharacterRect, Attributes, Caret, Selection, AddSelection, Scroll, Delete };

} // namespace
} // namespace quillmark

Q_DECLARE_METATYPE(quillmark::At)
Q_DECLARE_METATYPE(quillmark::Around)
Q_DECLARE_METATYPE(quillmark::Ask)

namespace quillmark {
namespace {

QString item(QAccessibleTextInterface &text, Around around, int offset, QAccessible::TextBoundaryType type, int *start,
             int *end)
{
    switch (around) {
    case Around::At:
        return text.textAtOffset(offset, type, start, end);
    case Around::Before:
        return text.textBeforeOffset(offset, type, start, end);
    case Around::After:
        break;
    }
    return text.textAfterOffset(offset, type, start, end);
}

QAccessibleTextInterface *textOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->textInterface() : nullptr;
}

} // namespace

// Every question an assistive client can put to the window's text boxes
// over AT-SPI, asked directly of their accessible interfaces at offsets on
// and past both ends of the text. Each must come back (Qt's own interface
// of a line edit searches forever for a word or sentence at the end or
// before the start: the test then runs into its time limit), with offsets
// inside the text, and an insertion must keep to the box's limit. The
// output box must answer as Qt's own interface of such a box does.
class TestAccessibleText : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void itemsAroundAnOffset_data();
    void itemsAroundAnOffset();
    void rangesAndPlaces_data();
    void rangesAndPlaces();
    void insertionsKeepToTheLimit_data();
    void insertionsKeepToTheLimit();
    void outputInsertionsKeepToTheLimit_data();
    void outputInsertionsKeepToTheLimit();
    void outputLinesAreTheRowsShown_data();
    void outputLinesAreTheRowsShown();

private:
    std::unique_ptr<MyForm> form;
    // Qt's own plain text box, which the window's interfaces never stood in
    // front of: asked before the first window exists, Qt's interface stays
    // its own.
    std::unique_ptr<QPlainTextEdit> qtsOwnBox;
};

void TestAccessibleText::initTestCase()
{
    qtsOwnBox = std::make_unique<QPlainTextEdit>();
    QVERIFY(textOf(qtsOwnBox.get()));
}

// The length box holds a typed length, the output box two lines of
// passwords, as a reader finds them after a press.
void TestAccessibleText::init()
{
    form = std::make_unique<MyForm>();
    QVERIFY(testing::showChoosingOwnLength(*form));
    testing::typeLength(*form, QStringLiteral("24"));
    const QString passwords = QStringLiteral("Kq7#pL2x. Wm9!\nzR4$tY8v");
    control<OutputBox>(*form, "textBox2")->setPlainText(passwords);
    qtsOwnBox->setPlainText(passwords);
}

void TestAccessibleText::cleanup()
{
    form.reset();
}

void TestAccessibleText::itemsAroundAnOffset_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Around>("around");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<At>("at");
    const QList<std::pair<const char *, Around>> arounds = {
        {"at", Around::At}, {"before", Around::Before}, {"after", Around::After}};
    for (const char *box : {"textBox1", "numericUpDown1", "textBox2"}) {
        for (const auto &[aroundName, around] : arounds) {
            for (const auto &[typeName, type] : boundaries) {
                for (const auto &[atName, at] : offsets)
                    QTest::addRow("%s %s %s %s", box, aroundName, typeName, atName) << box << around << type << at;
            }
        }
    }
}

// The item is the text between the offsets it reports, inside the text,
// or nothing at -1, -1.
void TestAccessibleText::itemsAroundAnOffset()
{
    QFETCH(QString, box);
    QFETCH(Around, around);
    QFETCH(QAccessible::TextBoundaryType, type);
    QFETCH(At, at);
    QWidget *widget = control<QWidget>(*form, box.toLatin1().constData());
    QAccessibleTextInterface *text = textOf(widget);
    QVERIFY(text);
    const int count = text->characterCount();
    const QString whole = text->text(0, count);
    QVERIFY(count > 0);
    const int offset = offsetFor(at, count);

    int start = -3, end = -3;
    const QString found = item(*text, around, offset, type, &start, &end);
    if (start == -1) {
        QCOMPARE(end, -1);
        QVERIFY(found.isEmpty());
    } else {
        QVERIFY2(0 <= start && start <= end && end <= count, qPrintable(QStringLiteral("%1..%2").arg(start).arg(end)));
        QCOMPARE(found, whole.mid(start, end - start));
    }
    if (box != u"textBox2" && at == At::Count && around == Around::Before
        && (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)) {
        // The item before a line edit's end holds its last character.
        QVERIFY(start < count && end == count);
    }

    if (box == u"textBox2") {
        int ownStart = -3, ownEnd = -3;
        QCOMPARE(found, item(*textOf(qtsOwnBox.get()), around, offset, type, &ownStart, &ownEnd));
        QCOMPARE(start, ownStart);
        QCOMPARE(end, ownEnd);
    }
}

void TestAccessibleText::rangesAndPlaces_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<At>("at");
    const QList<std::pair<const char *, Ask>> asks = {{"text", Ask::Text},
                                                      {"character rect", Ask::CharacterRect},
                                                      {"attributes", Ask::Attributes},
                                                      {"caret", Ask::Caret},
                                                      {"selection", Ask::Selection},
                                                      {"add selection", Ask::AddSelection},
                                                      {"scroll", Ask::Scroll},
                                                      {"delete", Ask::Delete}};
    for (const char *box : {"textBox1", "numericUpDown1", "textBox2"}) {
        for (const auto &[askName, ask] : asks) {
            for (const auto &[atName, at] : offsets)
                QTest::addRow("%s %s %s", box, askName, atName) << box << ask << at;
        }
    }
}

// A range from 0 to the offset, or a place at it: every answer and every
// change stays inside the text.
void TestAccessibleText::rangesAndPlaces()
{
    QFETCH(QString, box);
    QFETCH(Ask, ask);
    QFETCH(At, at);
    QWidget *widget = control<QWidget>(*form, box.toLatin1().constData());
    QAccessibleTextInterface *text = textOf(widget);
    QVERIFY(text);
    const int count = text->characterCount();
    const QString whole = text->text(0, count);
    const int offset = offsetFor(at, count);

    int start = -3, end = -3;
    switch (ask) {
    case Ask::Text:
        QVERIFY(whole.startsWith(text->text(0, offset)));
        QVERIFY(whole.endsWith(text->text(offset, count)));
        break;
    case Ask::CharacterRect:
        text->characterRect(offset);
        break;
    case Ask::Attributes:
        text->attributes(offset, &start, &end);
        QVERIFY(start == -1 || (0 <= start && start <= end && end <= count));
        break;
    case Ask::Caret:
        text->setCursorPosition(offset);
        break;
    case Ask::Selection:
        text->setSelection(0, 0, offset);
        break;
    case Ask::AddSelection:
        text->addSelection(0, offset);
        break;
    case Ask::Scroll:
        text->scrollToSubstring(0, offset);
        break;
    case Ask::Delete:
        if (QAccessibleEditableTextInterface *editable =
                QAccessible::queryAccessibleInterface(widget)->editableTextInterface())
            editable->deleteText(offset, INT_MAX);
        break;
    }
    const int after = text->characterCount();
    QVERIFY(after <= count);
    QVERIFY(0 <= text->cursorPosition() && text->cursorPosition() <= after);
    for (int index = 0; index < text->selectionCount(); ++index) {
        text->selection(index, &start, &end);
        QVERIFY(0 <= start && start <= end && end <= after);
    }
}

void TestAccessibleText::insertionsKeepToTheLimit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<At>("at");
    QTest::addColumn<bool>("overLimit");
    for (const char *box : {"textBox1", "numericUpDown1"}) {
        for (const auto &[atName, at] : offsets) {
            QTest::addRow("%s %s short", box, atName) << box << at << false;
            QTest::addRow("%s %s over the limit", box, atName) << box << at << true;
        }
    }
}

// Inside the text the insertion is made as far as the box's limit allows;
// past its end nothing changes, and no gap is filled. A replacement frees
// the room of what it removes: one over the limit leaves the limit exactly.
void TestAccessibleText::insertionsKeepToTheLimit()
{
    QFETCH(QString, box);
    QFETCH(At, at);
    QFETCH(bool, overLimit);
    QWidget *widget = control<QWidget>(*form, box.toLatin1().constData());
    auto *lineEdit = qobject_cast<QLineEdit *>(widget);
    if (!lineEdit)
        lineEdit = widget->findChild<QLineEdit *>();
    QVERIFY(lineEdit);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    const QString before = lineEdit->text();
    const int offset = offsetFor(at, int(before.size()));
    const QString inserted = overLimit ? QString(lineEdit->maxLength() + 1, u'7') : QStringLiteral("7");

    editable->insertText(offset, inserted);
    const QString now = lineEdit->text();
    QVERIFY(now.size() <= lineEdit->maxLength());
    if (at == At::PastCount || at == At::IntMax)
        QCOMPARE(now, before);

    lineEdit->setText(before);
    editable->replaceText(offset, INT_MAX, inserted);
    if (overLimit)
        QCOMPARE(lineEdit->text().size(), lineEdit->maxLength());
    else
        QVERIFY(lineEdit->text().size() <= lineEdit->maxLength());
    QVERIFY(lineEdit->text().startsWith(before.left(std::max(offset, 0))));
}

void TestAccessibleText::outputInsertionsKeepToTheLimit_data()
{
    QTest::addColumn<At>("at");
    for (const auto &[atName, at] : offsets)
        QTest::addRow("%s", atName) << at;
}

// The output box takes from a reader what it takes from the keyboard: an
// insertion or replacement as far as its input limit allows, and nothing
// past the text's end.
void TestAccessibleText::outputInsertionsKeepToTheLimit()
{
    QFETCH(At, at);
    auto *box = control<OutputBox>(*form, "textBox2");
    QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(box)->editableTextInterface();
    QVERIFY(editable);
    const QString before = box->toPlainText();
    const int offset = offsetFor(at, int(before.size()));
    const QString overLimit(OutputBox::maxInputLength + 1, u'7');

    editable->insertText(offset, overLimit);
    if (at == At::PastCount || at == At::IntMax)
        QCOMPARE(box->toPlainText(), before);
    else
        QCOMPARE(box->toPlainText().size(), OutputBox::maxInputLength);

    box->setPlainText(before);
    editable->replaceText(offset, INT_MAX, overLimit);
    QCOMPARE(box->toPlainText().size(), OutputBox::maxInputLength);
    QVERIFY(box->toPlainText().startsWith(before.left(std::clamp(offset, 0, int(before.size())))));
}

void TestAccessibleText::outputLinesAreTheRowsShown_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("runs between spaces") << QStringLiteral("Kq7#pL2x Wm9!zR4$tY8v ").repeated(150);
    QString digits;
    for (int i = 0; i < 3000; ++i)
        digits += QChar(u'0' + (i * 7) % 10);
    QTest::newRow("one run of digits") << digits;
}

// A long password read line by line, as a reader reads it: each line is a
// row the output box shows, from the character at the box's left edge to
// the last one on its row; a line that wraps at a space ends before it, and
// the next row starts after it.
void TestAccessibleText::outputLinesAreTheRowsShown()
{
    QFETCH(QString, password);
    auto *box = control<OutputBox>(*form, "textBox2");
    box->setPlainText(password);
    QAccessibleTextInterface *text = textOf(box);
    QVERIFY(text);
    const int left = text->characterRect(0).left();
    int rows = 0;
    for (int offset = 0; offset < password.size(); ++rows) {
        int start = -3, end = -3;
        const QString line = text->textAtOffset(offset + 1, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, offset);
        QVERIFY(start < end);
        QCOMPARE(line, password.mid(start, end - start));
        const QRect first = text->characterRect(start);
        QCOMPARE(first.left(), left);
        QCOMPARE(text->characterRect(end - 1).top(), first.top());
        offset = end < password.size() && password[end] == u' ' ? end + 1 : end;
        if (offset < password.size())
            QVERIFY(text->characterRect(offset).top() > first.top());
    }
    QVERIFY2(rows > 10, qPrintable(QString::number(rows)));
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestAccessibleText)
#include "tst_accessibletext.moc"
