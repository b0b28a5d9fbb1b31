// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The output box of the real window: how its lines wrap, how much typed or
// pasted text it takes and which keys type, and how a double-click, a drag
// after it and the word keys go by runs of white space or other characters.
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace quillmark {

namespace {

// The platform's default maximum length of typed or pasted text, written out
// apart from the box's own constant.
constexpr int inputLimit = 32'767;

// Pasted text: letters in turn, so any part of it can be found again.
QString lettersOfLength(int length)
{
    // The storage starts uninitialized and the loop writes every index, so nothing unset is
    // returned. The letters repeat with a period of 26: a length of 28 gives a to z and then "ab".
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(u'a' + i % 26);
    return text;
}

} // namespace

class TestOutputBox : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object. The platform plugin is
    // loaded during that construction, so a choice made later, in init() for instance, would have
    // no effect.
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    // Qt Test runs init() and cleanup() around each data row, not once per test function, so no
    // row sees the text, check boxes or cursor another row left.
    void init();
    void cleanup();

    void passwordFillsEveryLine_data();
    void passwordFillsEveryLine();
    void typedTextBreaksAtWhiteSpace_data();
    void typedTextBreaksAtWhiteSpace();

    void pasteIsCutToTheLimit_data();
    void pasteIsCutToTheLimit();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void pressAfterBigPasteWritesItsLength_data();
    void pressAfterBigPasteWritesItsLength();
    void keysTypeWhatQtTypesAndNoMoreAtTheLimit_data();
    void keysTypeWhatQtTypesAndNoMoreAtTheLimit();
    void pressesThatWaitedForTheBoxAreAllApplied_data();
    void pressesThatWaitedForTheBoxAreAllApplied();
    void inputMethodLearnsNoText();
    void inputMethodComposesAtTheCursor();
    void undoTakesBackWhatQtsBoxTakesBack_data();
    void undoTakesBackWhatQtsBoxTakesBack();

    void doubleClickSelectsARun_data();
    void doubleClickSelectsARun();
    void clicksAfterADoubleClickGoByRuns_data();
    void clicksAfterADoubleClickGoByRuns();
    void keysGoByRuns_data();
    void keysGoByRuns();

private:
    template <typename T>
    T *control(const char *name) const
    {
        return testing::control<T>(*form, name);
    }

    OutputBox *output() const { return control<OutputBox>("textBox2"); }
    void pressWithLength(int length);
    void sendKey(QWidget *box) const;
    void pasteByKeys(const QString &text);
    void checkEditControlBreaks() const;
    void writeText(const QString &text);
    QPoint pointOn(int character, double across = 0.5) const;

    std::unique_ptr<MyForm> form;
};

void TestOutputBox::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    // Wrapping and click positions depend on the viewport's final size, so the test waits for the
    // window. If this check fails, Qt Test does not run the row's test function.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestOutputBox::cleanup()
{
    form.reset();
    // The clipboard belongs to the application and outlives the form, so text put there by one row
    // would otherwise still be there for the next.
    QApplication::clipboard()->clear();
}

// A custom length typed into the length box and «Сгенерировать» clicked;
// the cursor is left at the end of the box's text.
void TestOutputBox::pressWithLength(int length)
{
    QTest::mouseClick(control<QRadioButton>("radioButton6"), Qt::LeftButton);
    // The number goes in as bare digits without group separators: 1'000'000 is typed as "1000000".
    testing::typeLength(*form, QString::number(length));
    QTest::mouseClick(control<QPushButton>("button1"), Qt::LeftButton);
    // Later steps count on this cursor: typed text is expected after the old text, and Shift+Left
    // has to select the last characters.
    QTest::keyClick(output(), Qt::Key_End, Qt::ControlModifier);
}

void TestOutputBox::pasteByKeys(const QString &text)
{
    // The whole text goes on the clipboard, even when it is longer than the box takes, so any cut
    // seen afterwards happened on the way into the box.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(output(), Qt::Key_V, Qt::ControlModifier);
}

// Every line of the box's first paragraph but its last ends where the
// platform's edit control ends it: after white space when the next word
// would not fit; inside a run without white space, only where the next
// character would not fit. A line fits as Qt fits it: the advances of its
// characters, and the ink of the last one where it reaches past its advance.
void TestOutputBox::checkEditControlBreaks() const
{
    const QString text = output()->document()->firstBlock().text();
    const QFontMetricsF metrics(output()->font());
    const qreal width = output()->viewport()->width() - 2 * output()->document()->documentMargin();
    const auto fits = [&metrics, width](const QString &part) {
        const qreal overhang = std::max<qreal>(0, -metrics.rightBearing(part.back()));
        return metrics.horizontalAdvance(part) + overhang <= width;
    };
    QList<OutputBox::LineBounds> lines{output()->lineBounds(0)};
    while (lines.back().end < text.size())
        lines.append(output()->lineBounds(lines.back().end));

    QVERIFY(lines.size() > 2);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString shown = text.mid(lines[i].start, lines[i].end - lines[i].start);
        const QString rest = text.mid(lines[i].end);
        const QString where = QStringLiteral("line %1: \"%2\"").arg(i).arg(shown);
        if (shown.back() == u' ') {
            QString words = shown;
            while (words.back() == u' ')
                words.chop(1);
            QVERIFY2(fits(words), qPrintable(where));
            const QString nextWord = rest.section(u' ', 0, 0);
            QVERIFY2(!fits(shown + nextWord), qPrintable(where + QStringLiteral(" would hold ") + nextWord));
        } else {
            QVERIFY2(!shown.contains(u' '), qPrintable(where + QStringLiteral(" breaks a word")));
            QVERIFY2(fits(shown), qPrintable(where));
            QVERIFY2(!fits(shown + rest.front()), qPrintable(where + QStringLiteral(" would hold ") + rest.front()));
        }
    }
}

void TestOutputBox::passwordFillsEveryLine_data()
{
    QTest::addColumn<QStringList>("checkBoxes");

    QTest::newRow("digits") << QStringList{};
    QTest::newRow("digits, letters") << QStringList{"checkBox2"};
    // Qt's word wrap would break after "-" and "/".
    QTest::newRow("digits, letters, symbols") << QStringList{"checkBox2", "checkBox3"};
}

void TestOutputBox::passwordFillsEveryLine()
{
    QFETCH(QStringList, checkBoxes);

    // The form is new for each row, so every click starts from the window's initial check boxes,
    // and an empty list leaves them as they are.
    for (const QString &name : checkBoxes)
        QTest::mouseClick(control<QCheckBox>(qPrintable(name)), Qt::LeftButton);
    pressWithLength(1000);
    QCOMPARE(output()->toPlainText().size(), 1000);
    checkEditControlBreaks();
}

void TestOutputBox::typedTextBreaksAtWhiteSpace_data()
{
    QTest::addColumn<QString>("text");

    // The text ends in a space so that its copies stay separate words: 55 characters eight times
    // over make 440, enough for several lines.
    QTest::newRow("words") << QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit ").repeated(8);
    QTest::newRow("several spaces between words") << QStringLiteral("lorem   ipsum  dolor sit    amet ").repeated(10);
    // Qt's word wrap breaks after the "-" and "/" of these.
    QTest::newRow("words joined by hyphens")
        << QStringLiteral("one-two-three-four-five six-seven-eight-nine ").repeated(12);
    QTest::newRow("words joined by hyphens and slashes")
        << QStringLiteral("ab-cd-ef-gh ij-kl-mn op/qr/st uv-wx ").repeated(12);
    // The run is too wide to stand beside "key ", so the first line should end after that space,
    // and the lines that follow are cut inside the run. One text thus exercises both branches of
    // the check.
    QTest::newRow("a run longer than a line between words")
        << QStringLiteral("key ") + QString(200, u'7') + QStringLiteral(" value and more words after it");
    QTest::newRow("a run longer than a line first")
        << QString(200, u'-') + QStringLiteral(" then some words to fill a few lines of the box");
}

void TestOutputBox::typedTextBreaksAtWhiteSpace()
{
    QFETCH(QString, text);

    pasteByKeys(text);
    // Compared before the layout, so that a cut or altered paste is reported as such and not as a
    // wrong line break.
    QCOMPARE(output()->toPlainText(), text);
    checkEditControlBreaks();
}

void TestOutputBox::pasteIsCutToTheLimit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("expected");

    // Five ways with four starting sizes each make twenty rows; the way's name also picks the
    // branch in the test.
    for (const char *way : {"Ctrl+V", "Shift+Insert", "context menu", "drop", "input method"}) {
        QTest::addRow("%s: 100 000 into an empty box", way) << way << 0 << 100'000 << inputLimit;
        // There is room for 32 767 - 32 760 = 7 characters, so the first seven of the hundred go
        // in.
        QTest::addRow("%s: 100 into a box of 32 760", way) << way << 32'760 << 100 << inputLimit;
        // A generated password may be longer than the input limit. Pasting into it adds nothing,
        // but must not cut the password down to the limit either.
        QTest::addRow("%s: 10 into a box of 1 000 000", way) << way << 1'000'000 << 10 << 1'000'000;
        QTest::addRow("%s: 10 into a box of 100", way) << way << 100 << 10 << 110;
    }
}

void TestOutputBox::pasteIsCutToTheLimit()
{
    QFETCH(QString, way);
    QFETCH(int, pressed);
    QFETCH(int, pasted);
    QFETCH(int, expected);

    if (pressed > 0)
        pressWithLength(pressed);
    const QString before = output()->toPlainText();
    QCOMPARE(before.size(), pressed);
    const QString text = lettersOfLength(pasted);
    // False where the box is already over the limit, as with 1 000 000 characters. There the ways
    // in should be refused, not merely have no effect.
    const bool takesAny = expected > pressed;

    if (way == u"Ctrl+V") {
        pasteByKeys(text);
    } else if (way == u"Shift+Insert") {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(output(), Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == u"context menu") {
        QApplication::clipboard()->setText(text);
        // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(output()->createStandardContextMenu());
        // Qt gives the standard action this object name, so it is found whatever language its
        // label is in.
        QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), takesAny);
        paste->trigger();
    } else if (way == u"drop") {
        // The events only point to this object. It lives on the stack, which is enough because
        // sendEvent() delivers before it returns.
        QMimeData data;
        data.setText(text);
        const QPointF at = QRectF(output()->viewport()->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(output()->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), takesAny);
        // Sent even when the drag was refused on entry, so the box's text has to stay unchanged
        // after a drop that comes regardless.
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(output()->viewport(), &drop);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(output(), &commit);
    }

    const QString after = output()->toPlainText();
    QCOMPARE(after.size(), expected);
    // A drop goes in at the pointer and not at the cursor, so the accepted part is looked for
    // anywhere in the text. For 100 characters into 32 760 that part is "abcdefg".
    if (takesAny)
        QVERIFY(after.contains(text.left(expected - pressed)));
    else
        QCOMPARE(after, before);
}

void TestOutputBox::typingStopsAtTheLimit_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    QTest::newRow("a key into a box of 32 767") << inputLimit << 0 << "a" << inputLimit;
    QTest::newRow("Enter into a box of 32 767") << inputLimit << 0 << "\n" << inputLimit;
    QTest::newRow("a key into a box of 1 000 000") << 1'000'000 << 0 << "a" << 1'000'000;
    // Replacing the selected character frees the one place the new key needs: 32 767 - 1 + 1 is
    // again 32 767.
    QTest::newRow("a key in place of a selected character of a full box") << inputLimit << 1 << "a" << inputLimit;
    // Two characters also take the single-event branch of the test. There is room for one, so "a"
    // stays and "b" is dropped.
    QTest::newRow("two keys into a box of 32 766") << inputLimit - 1 << 0 << "ab" << inputLimit;
    // Keys pressed in quick succession arrive as one event.
    QTest::newRow("three keys in one event into a box of 32 765") << inputLimit - 2 << 0 << "abc" << inputLimit;
    // A line break counts as one character, so 100 becomes 101.
    QTest::newRow("Enter into a box of 100") << 100 << 0 << "\n" << 101;
}

void TestOutputBox::typingStopsAtTheLimit()
{
    QFETCH(int, pressed);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(int, expected);

    pressWithLength(pressed);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(output(), Qt::Key_Left, Qt::ShiftModifier);
    const QString before = output()->toPlainText();

    if (typed == u"\n") {
        QTest::keyClick(output(), Qt::Key_Return);
    } else if (typed.size() == 1) {
        QTest::keyClicks(output(), typed);
    } else {
        // The text carries what is typed; the key code is the same whatever the text says.
        QKeyEvent compressed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, typed);
        QApplication::sendEvent(output(), &compressed);
    }

    // What must survive is the old text without its selected tail. For "abc" into 32 765
    // characters, left(32 767 - 32 765) keeps "ab"; for a full box without a selection it keeps
    // nothing.
    const QString kept = before.left(before.size() - selected);
    QCOMPARE(output()->toPlainText(), kept + typed.left(expected - kept.size()));
}

void TestOutputBox::pressAfterBigPasteWritesItsLength_data()
{
    QTest::addColumn<int>("length");

    QTest::newRow("16") << 16;
    QTest::newRow("1 000 000") << 1'000'000;
}

void TestOutputBox::pressAfterBigPasteWritesItsLength()
{
    QFETCH(int, length);

    // Fills the box to the limit first. The press then has to replace all of that, with a password
    // far shorter than the limit in one row and far longer in the other.
    pasteByKeys(lettersOfLength(100'000));
    QCOMPARE(output()->toPlainText().size(), inputLimit);
    pressWithLength(length);
    QCOMPARE(output()->toPlainText().size(), length);
    QCOMPARE(testing::sizeSim(*form), length);
}

// clang-format off
void TestOutputBox::keysTypeWhatQtTypesAndNoMoreAtTheLimit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("types"); // in Qt's own text box

    // Held as Qt::KeyboardModifiers because a table cell must have exactly its column's type; the
    // bare enumerator is another type. The key codes are cast to int for the same reason.
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    // Qt leaves out Ctrl and Ctrl+Shift only as they come: with the keypad's
    // modifier, a keypad key types.
    QTest::newRow("KP_Divide") << int(Qt::Key_Slash) << keypad << "/" << true;
    QTest::newRow("Ctrl+KP_Divide") << int(Qt::Key_Slash) << (ctrl | keypad) << "/" << true;
    QTest::newRow("Ctrl+KP_Multiply") << int(Qt::Key_Asterisk) << (ctrl | keypad) << "*" << true;
    QTest::newRow("Ctrl+KP_Subtract") << int(Qt::Key_Minus) << (ctrl | keypad) << "-" << true;
    QTest::newRow("Ctrl+KP_1") << int(Qt::Key_1) << (ctrl | keypad) << "1" << true;
    QTest::newRow("Ctrl+KP_Decimal") << int(Qt::Key_Period) << (ctrl | keypad) << "." << true;
    QTest::newRow("Ctrl+Shift+KP_Add") << int(Qt::Key_Plus) << (ctrl | shift | keypad) << "+" << true;
    QTest::newRow("Shift+KP_Divide") << int(Qt::Key_Slash) << (shift | keypad) << "/" << true;
    QTest::newRow("Alt+KP_Multiply") << int(Qt::Key_Asterisk) << (alt | keypad) << "*" << true;
    QTest::newRow("Ctrl+Alt+KP_Subtract") << int(Qt::Key_Minus) << (ctrl | alt | keypad) << "-" << true;
    QTest::newRow("Ctrl+slash") << int(Qt::Key_Slash) << ctrl << "/" << false;
    QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << (ctrl | shift) << "A" << false;
    QTest::newRow("AltGr as Ctrl+Alt+a") << int(Qt::Key_A) << (ctrl | alt) << "a" << true;
    QTest::newRow("Meta+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::MetaModifier) << "a" << true;
    // The joiner is a formatting character, which Qt accepts before it looks at Ctrl and Shift,
    // unlike the "A" three rows above.
    QTest::newRow("Ctrl+Shift+zero-width joiner") << int(Qt::Key_unknown) << (ctrl | shift) << "\u200D" << true;
    QTest::newRow("a face outside the BMP") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << "\U0001F600"
                                            << true;
    // 0xD83D is the first of the two UTF-16 units of that face. Without the second it is not a
    // character, so nothing is typed.
    QTest::newRow("half of it") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << QString(QChar(0xD83D)) << false;
    // Return and Enter break the line alone or with Shift; with Ctrl or Alt
    // they type nothing.
    QTest::newRow("KP_Enter") << int(Qt::Key_Enter) << keypad << "\r" << true;
    QTest::newRow("Shift+KP_Enter") << int(Qt::Key_Enter) << (shift | keypad) << "\r" << true;
    QTest::newRow("Ctrl+KP_Enter") << int(Qt::Key_Enter) << (ctrl | keypad) << "\r" << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << "\r" << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << ctrl << "\r" << false;
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << alt << "\r" << false;
}
// clang-format on

void TestOutputBox::sendKey(QWidget *box) const
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &event);
}

// With room, a key types into the box what it types into Qt's own text box;
// into a full box, or one holding a longer password, it types nothing.
void TestOutputBox::keysTypeWhatQtTypesAndNoMoreAtTheLimit()
{
    QFETCH(bool, types);

    // Qt's own box serves as the reference: whatever follows the first 100 characters after the
    // key is what Qt typed.
    const QString start(100, u'x');
    QPlainTextEdit plain(start);
    plain.moveCursor(QTextCursor::End);
    sendKey(&plain);
    const QString typed = plain.toPlainText().mid(start.size());
    // Checks the table against the Qt in use, so a change in Qt's behaviour fails here and is not
    // blamed on the output box.
    QCOMPARE(!typed.isEmpty(), types);

    // One length with room, one exactly at the limit and one beyond it. Each press writes a new
    // password and puts the cursor at its end, so the rounds do not affect one another.
    for (const int length : {100, inputLimit, 1'000'000}) {
        pressWithLength(length);
        const QString before = output()->toPlainText();
        sendKey(output());
        const QString expected = length < inputLimit ? before + typed : before;
        // Compared with QVERIFY2 so that a failure reports two sizes and not texts of up to a
        // million characters.
        QVERIFY2(output()->toPlainText() == expected,
                 qPrintable(QStringLiteral("%1 characters became %2").arg(length).arg(output()->toPlainText().size())));
    }
}

void TestOutputBox::pressesThatWaitedForTheBoxAreAllApplied_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");

    const QString none;
    const QString z = QStringLiteral("z");
    QTest::newRow("BackSpace") << 100 << int(Qt::Key_Backspace) << none << false << 0 << 4 << z;
    QTest::newRow("BackSpace over a selection") << 100 << int(Qt::Key_Backspace) << none << false << 2 << 5 << z;
    QTest::newRow("Delete") << 100 << int(Qt::Key_Delete) << none << true << 0 << 4 << z;
    QTest::newRow("Delete over a selection") << 100 << int(Qt::Key_Delete) << none << true << 2 << 5 << z;
    QTest::newRow("a letter") << 100 << int(Qt::Key_X) << "x" << false << 0 << 0 << "xxxxz";
    QTest::newRow("Enter") << 100 << int(Qt::Key_Return) << "\r" << false << 0 << 0 << "\n\n\n\nz";
    QTest::newRow("a letter into a box of 32 765")
        << inputLimit - 2 << int(Qt::Key_X) << "x" << false << 0 << 0 << "xx";
    QTest::newRow("Left") << 100 << int(Qt::Key_Left) << none << false << 0 << 0 << z;
}

// Presses stamped as the window system stamps them: four that reach the box
// well after they were made, because it was busy, are each applied, before a
// press that comes as soon as it is made, and a cursor key still moves.
void TestOutputBox::pressesThatWaitedForTheBoxAreAllApplied()
{
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, atStart);
    QFETCH(int, selected);
    QFETCH(int, removed);
    QFETCH(QString, added);

    pressWithLength(length);
    if (atStart)
        QTest::keyClick(output(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(output(), atStart ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
    const QString before = output()->toPlainText();
    const auto send = [this](int key, const QString &text, ulong madeAt) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, madeAt > 0);
        event.setTimestamp(madeAt);
        QApplication::sendEvent(output(), &event);
    };
    // The window system's clock, in milliseconds: a Shift press shows how
    // soon the box takes an event; the four made 10 ms after it come 300 ms
    // after it.
    const ulong down = 5'000'000;
    send(Qt::Key_Shift, QString(), down);
    QTest::qSleep(300);
    for (int i = 0; i < 4; ++i)
        send(key, text, down + 10);
    send(Qt::Key_Z, QStringLiteral("z"), down + 1000);

    QString expected = atStart ? before.sliced(removed) : before.first(before.size() - removed);
    // Four Left presses put the cursor before the last four characters.
    expected.insert(key == Qt::Key_Left ? expected.size() - 4 : atStart ? 0 : expected.size(), added);
    QCOMPARE(output()->toPlainText(), expected);
}

// The input method is told the box holds a secret, and reads none of the
// selected password, whichever way it asks; it still places its window by
// the cursor, and text it commits is typed in place of the selection.
void TestOutputBox::inputMethodLearnsNoText()
{
    pressWithLength(100);
    QTest::keyClick(output(), Qt::Key_A, Qt::ControlModifier);
    output()->setFocus();

    const auto hints = Qt::InputMethodHints(QGuiApplication::inputMethod()->queryFocusObject(Qt::ImHints, {}).toInt());
    QCOMPARE(hints & (Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase),
             Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    const Qt::InputMethodQueries texts = Qt::ImSurroundingText | Qt::ImCurrentSelection | Qt::ImTextBeforeCursor
        | Qt::ImTextAfterCursor | Qt::ImCursorPosition | Qt::ImAnchorPosition | Qt::ImAbsolutePosition;
    QInputMethodQueryEvent query(texts | Qt::ImCursorRectangle);
    QApplication::sendEvent(output(), &query);
    for (const Qt::InputMethodQuery asked :
         {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor}) {
        QCOMPARE(query.value(asked).toString(), QString());
        // Qt's input method asks with an argument, by the method's name.
        QCOMPARE(QGuiApplication::inputMethod()->queryFocusObject(asked, 100).toString(), QString());
    }
    for (const Qt::InputMethodQuery asked : {Qt::ImCursorPosition, Qt::ImAnchorPosition, Qt::ImAbsolutePosition})
        QCOMPARE(query.value(asked).toInt(), 0);
    QVERIFY(query.value(Qt::ImCursorRectangle).toRectF().isValid());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(output(), &commit);
    QCOMPARE(output()->toPlainText(), QStringLiteral("ab"));
}

// What an input method composes stands at the cursor, outside the text,
// until it is committed.
void TestOutputBox::inputMethodComposesAtTheCursor()
{
    writeText(QStringLiteral("ab"));
    QTest::keyClick(output(), Qt::Key_End);
    const QFontMetricsF metrics(output()->font());
    const int before = output()->cursorRect().left();

    QInputMethodEvent composing(QStringLiteral("xy"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    QApplication::sendEvent(output(), &composing);
    QCOMPARE(output()->toPlainText(), QStringLiteral("ab"));
    QVERIFY(std::abs(output()->cursorRect().left() - (before + metrics.horizontalAdvance(u'x'))) <= 1);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("z"));
    QApplication::sendEvent(output(), &commit);
    QCOMPARE(output()->toPlainText(), QStringLiteral("abz"));
    QVERIFY(std::abs(output()->cursorRect().left() - (before + metrics.horizontalAdvance(u'z'))) <= 1);
}

// Keys, then Ctrl+Z as often as it takes something back: each step leaves
// the text that Qt's own plain text box leaves after the same keys.
void TestOutputBox::undoTakesBackWhatQtsBoxTakesBack_data()
{
    QTest::addColumn<QList<int>>("keys");

    const int backspace = Qt::Key_Backspace;
    const int del = Qt::Key_Delete;
    const int left = Qt::Key_Left;
    QTest::newRow("BackSpaces one after another") << QList{backspace, backspace, backspace};
    QTest::newRow("Deletes one after another") << QList{left, left, left, left, del, del, del};
    QTest::newRow("BackSpace, a move, BackSpace") << QList{backspace, left, left, backspace, backspace};
    QTest::newRow("Delete, then BackSpace") << QList{left, left, del, backspace};
    QTest::newRow("typed, then BackSpace") << QList{int(Qt::Key_A), int(Qt::Key_B), backspace, int(Qt::Key_C)};
}

void TestOutputBox::undoTakesBackWhatQtsBoxTakesBack()
{
    QFETCH(QList<int>, keys);

    const QString start = QStringLiteral("0123456789");
    QPlainTextEdit plain(start);
    output()->setPlainText(start);
    for (QWidget *box : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(output())}) {
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        for (const int key : keys)
            QTest::keyClick(box, Qt::Key(key));
    }
    QCOMPARE(output()->toPlainText(), plain.toPlainText());
    for (int step = 0; plain.document()->isUndoAvailable(); ++step) {
        QTest::keyClick(&plain, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(output(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(output()->toPlainText() == plain.toPlainText(), qPrintable(QStringLiteral("undo %1").arg(step)));
    }
    QVERIFY(!output()->document()->isUndoAvailable());
}

// Text in the box as typed or pasted, the cursor at its start.
void TestOutputBox::writeText(const QString &text)
{
    pasteByKeys(text);
    // The raw text keeps no-break spaces, which the plain text turns to spaces.
    QCOMPARE(output()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), text);
    QTest::keyClick(output(), Qt::Key_Home, Qt::ControlModifier);
}

// A point across a character on its line (by default its middle), in the
// viewport; -1 is the first line's far right, past its end.
QPoint TestOutputBox::pointOn(int character, double across) const
{
    QTextCursor cursor(output()->document());
    if (character < 0) {
        const QRect first = output()->cursorRect(cursor);
        return {output()->viewport()->width() - 4, first.center().y()};
    }
    cursor.setPosition(character);
    const QRect before = output()->cursorRect(cursor);
    cursor.setPosition(character + 1);
    const QRect after = output()->cursorRect(cursor);
    return {before.left() + qRound((after.left() - before.left()) * across), before.center().y()};
}

void TestOutputBox::doubleClickSelectsARun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("selected");

    // Qt's word boundaries stop at each of "/ * + - _".
    QTest::newRow("password, on +") << "42x+-70+R16/5_*5" << 3 << "42x+-70+R16/5_*5";
    QTest::newRow("password, on _") << "8Do_715/y_+Rvw-1" << 3 << "8Do_715/y_+Rvw-1";
    QTest::newRow("password, on -") << "8Do_715/y_+Rvw-1" << 14 << "8Do_715/y_+Rvw-1";
    // The password has 16 characters, so index 15 is its last, with nothing after it to bound the
    // run.
    QTest::newRow("password, on its last character") << "**H0123+_U0J-f59" << 15 << "**H0123+_U0J-f59";
    QTest::newRow("words, on c") << "ab-c d_e" << 3 << "ab-c";
    QTest::newRow("words, on d") << "ab-c d_e" << 5 << "d_e";
    QTest::newRow("words, on the space") << "ab-c d_e" << 4 << " ";
    // White space forms runs of its own: index 3 is the middle one of three spaces, and all three
    // are selected.
    QTest::newRow("words, on a run of spaces") << "ab   cd" << 3 << "   ";
    QTest::newRow("words, past the line's end") << "ab-c d_e" << -1 << "d_e";
    QTest::newRow("a no-break space joins") << QStringLiteral("ab\u00a0cd ef") << 0 << QStringLiteral("ab\u00a0cd");
    QTest::newRow("a tab separates") << "ab\tcd" << 4 << "cd";
    // The line break counts as a position: the second paragraph starts at 8, and index 16 is the
    // "u" of "four".
    QTest::newRow("second paragraph") << "one two\nthree-four five" << 16 << "three-four";
}

void TestOutputBox::doubleClickSelectsARun()
{
    QFETCH(QString, text);
    QFETCH(int, clicked);
    QFETCH(QString, selected);

    writeText(text);
    QTest::mouseDClick(output()->viewport(), Qt::LeftButton, {}, pointOn(clicked));
    QCOMPARE(output()->textCursor().selectedText(), selected);
}

void TestOutputBox::clicksAfterADoubleClickGoByRuns_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("selected");

    // On "ab-c d_e f/g+h": runs start at 0, 4, 5, 8, 9.
    QTest::newRow("drag forward") << "drag" << 1 << 6 << "ab-c d_e";
    // The run first double-clicked stays selected when the drag goes the other way: from 10 back
    // to 6 the selection covers 5 to 13, both runs whole.
    QTest::newRow("drag back") << "drag" << 10 << 6 << "d_e f/g+h";
    QTest::newRow("drag within the run") << "drag" << 10 << 12 << "f/g+h";
    // A space is a run too, so the selection grows by that one space and does not reach the word
    // after it.
    QTest::newRow("drag onto a space") << "drag" << 1 << 4 << "ab-c ";
    QTest::newRow("Shift+click forward") << "Shift+click" << 1 << 10 << "ab-c d_e f/g+h";
    QTest::newRow("Shift+click back") << "Shift+click" << 6 << 2 << "ab-c d_e";
    QTest::newRow("third click") << "third click" << 6 << 6 << "ab-c d_e f/g+h";
}

// Double-click on one character, then drag to another, Shift+click it, or
// click a third time in place.
void TestOutputBox::clicksAfterADoubleClickGoByRuns()
{
    QFETCH(QString, how);
    QFETCH(int, clicked);
    QFETCH(int, to);
    QFETCH(QString, selected);

    writeText(QStringLiteral("ab-c d_e f/g+h"));
    QWidget *viewport = output()->viewport();
    const QPoint from = pointOn(clicked);
    // Past the middle of the character it goes to, which a pointer there
    // takes in: the middle itself is a tie between its two edges, and with
    // an odd width (GDI's space) a whole pixel is not the middle.
    const QPoint onto = pointOn(to, 0.75);
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    if (how == u"drag") {
        // The second press stays down while the pointer moves.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, onto, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, onto, Qt::LeftButton, Qt::NoButton);
    } else if (how == u"Shift+click") {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, from);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, onto);
    } else {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, from);
        QTest::mousePress(viewport, Qt::LeftButton, {}, onto);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onto);
    }
    QCOMPARE(output()->textCursor().selectedText(), selected);
}

void TestOutputBox::keysGoByRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("left");

    const QString words = QStringLiteral("ab-c d_e");
    const QString password = QStringLiteral("42x+-70+R16/5_*5");
    QTest::newRow("Ctrl+Right from the start") << words << 0 << "Ctrl+Right" << 5 << 5 << words;
    QTest::newRow("Ctrl+Right from inside a run") << words << 2 << "Ctrl+Right" << 5 << 5 << words;
    QTest::newRow("Ctrl+Right from the last run") << words << 5 << "Ctrl+Right" << 8 << 8 << words;
    // The line break is white space like the spaces around it, so one key press passes all three
    // characters and lands on "c" at 5.
    QTest::newRow("Ctrl+Right across a line break") << "ab \n cd" << 0 << "Ctrl+Right" << 5 << 5 << "ab \n cd";
    QTest::newRow("Ctrl+Left from the end") << words << 8 << "Ctrl+Left" << 5 << 5 << words;
    QTest::newRow("Ctrl+Left from inside a run") << words << 3 << "Ctrl+Left" << 0 << 0 << words;
    // Going left, the space before the cursor is skipped first and then the run before it, from 5
    // to 0.
    QTest::newRow("Ctrl+Left from after a space") << words << 5 << "Ctrl+Left" << 0 << 0 << words;
    QTest::newRow("Ctrl+Shift+Right over a password") << password << 0 << "Ctrl+Shift+Right" << 0 << 16 << password;
    QTest::newRow("Ctrl+Shift+Left over a password") << password << 16 << "Ctrl+Shift+Left" << 16 << 0 << password;
    QTest::newRow("Ctrl+Shift+Right over words") << words << 0 << "Ctrl+Shift+Right" << 0 << 5 << words;
    QTest::newRow("Ctrl+Delete in a password") << password << 3 << "Ctrl+Del" << 3 << 3 << "42x";
    QTest::newRow("Ctrl+Delete before words") << words << 0 << "Ctrl+Del" << 0 << 0 << "d_e";
    // The nine characters before the cursor, "42x+-70+R", go in one step, because the symbols do
    // not divide the run.
    QTest::newRow("Ctrl+Backspace in a password") << password << 9 << "Ctrl+Backspace" << 0 << 0 << "16/5_*5";
    QTest::newRow("Ctrl+Backspace after words") << words << 8 << "Ctrl+Backspace" << 5 << 5 << "ab-c ";
}

void TestOutputBox::keysGoByRuns()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, left);

    writeText(text);
    QTextCursor cursor = output()->textCursor();
    cursor.setPosition(from);
    // textCursor() returns a copy, so the new position takes effect only when it is set back.
    output()->setTextCursor(cursor);
    // The row names the keys as text; the sequence holds one combination, which is split into the
    // key and its modifiers for keyClick().
    const QKeyCombination pressed = QKeySequence(keys)[0];
    QTest::keyClick(output(), pressed.key(), pressed.keyboardModifiers());

    QCOMPARE(output()->toPlainText(), left);
    // Without Shift the anchor moves with the cursor and the two are equal. With Shift it stays at
    // the start, as in 0 and 16 over a whole password.
    QCOMPARE(output()->textCursor().anchor(), anchor);
    QCOMPARE(output()->textCursor().position(), position);
}

} // namespace quillmark

// The class has Q_OBJECT in a source file, so its generated moc code is included below, after the
// class is defined.
QTEST_MAIN(quillmark::TestOutputBox)
#include "tst_outputbox.moc"
