// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// What the clipboard and a drag get from the window's text boxes, and what
// is left of it when the window goes. The X11 primary selection needs a
// platform that has one; tests/window/clipboard_window_test.py drives the
// real window for it.

#include "tests/support/boxgestures.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "tests/support/platformtraits.h"
#include "ui/myform.h"
#include "ui/outputbox.h"
#include "ui/secretmarks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace quillmark {

using testing::control;

namespace {

// Plain text, then the platform's marks of a secret, in their order.
QStringList secretFormats()
{
    QStringList formats{QStringLiteral("text/plain")};
    for (const SecretMark &mark : secretMarks())
        formats.append(mark.mimeType);
    return formats;
}

// Each of the platform's marks is offered with its value.
bool marksOffered(const QMimeData &data)
{
    return std::ranges::all_of(secretMarks(),
                               [&data](const SecretMark &mark) { return data.data(mark.mimeType) == mark.value; });
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void init();
    void cleanup();

    void everyWayOutGivesPlainTextMarkedSecret_data();
    void everyWayOutGivesPlainTextMarkedSecret();
    void dragGivesPlainTextMarkedSecret();
    void linesTypedIntoTheBoxCopyAsPlainText();
    void lengthBoxCopiesAsQtDoes_data();
    void lengthBoxCopiesAsQtDoes();

    void readersCopyOfTheBoxIsSecret_data();
    void readersCopyOfTheBoxIsSecret();

    void closingTheWindowWithdrawsItsPassword();
    void closingTheWindowLeavesOtherTextAlone_data();
    void closingTheWindowLeavesOtherTextAlone();

private:
    // A press in the symbols mode, long enough that "*" and "_", which
    // Markdown would read as emphasis, are all but sure to come.
    QString pressWithSymbols();
    void selectAllOfTheOutput();
    OutputBox *output() const { return control<OutputBox>(*form, "textBox2"); }
    QLineEdit *lengthBox() const { return control<QLineEdit>(*form, "textBox1"); }
    static const QMimeData *clipboardData() { return QApplication::clipboard()->mimeData(); }

    std::unique_ptr<MyForm> form;
};

void TestClipboard::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // A copy that does not happen cannot pass off this text as its own.
    QApplication::clipboard()->setText(QStringLiteral("before the copy"));
}

void TestClipboard::cleanup()
{
    form.reset();
    QApplication::clipboard()->clear();
}

QString TestClipboard::pressWithSymbols()
{
    testing::chooseLettersSymbolsAndLength(*form, QStringLiteral("300"));
    QTest::mouseClick(control<QPushButton>(*form, "button1"), Qt::LeftButton);
    const QString password = output()->toPlainText();
    // Each has odds of (14/15)^300, about 1e-9, of not coming at all.
    if (password.size() != 300 || !password.contains(u'*') || !password.contains(u'_'))
        qFatal("the press gave no 300-character password with * and _");
    return password;
}

void TestClipboard::selectAllOfTheOutput()
{
    output()->setFocus();
    QTest::keyClick(output(), Qt::Key_A, Qt::ControlModifier);
}

void TestClipboard::everyWayOutGivesPlainTextMarkedSecret_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("cuts");

    // Keys, as QKeySequence reads them, or the context menu's action.
    QTest::newRow("Ctrl+C") << "Ctrl+C" << false;
    QTest::newRow("Ctrl+Insert") << "Ctrl+Ins" << false;
    QTest::newRow("Ctrl+X") << "Ctrl+X" << true;
    QTest::newRow("Shift+Delete") << "Shift+Del" << true;
    QTest::newRow("context menu, Copy") << "menu edit-copy" << false;
    QTest::newRow("context menu, Cut") << "menu edit-cut" << true;
}

void TestClipboard::everyWayOutGivesPlainTextMarkedSecret()
{
    QFETCH(QString, way);
    QFETCH(bool, cuts);

    const QString password = pressWithSymbols();
    selectAllOfTheOutput();
    if (way.startsWith(u"menu ")) {
        QVERIFY(testing::chooseFromContextMenu(*output(), way.mid(5)));
    } else {
        const QKeyCombination keys = QKeySequence(way)[0];
        QTest::keyClick(output(), keys.key(), keys.keyboardModifiers());
    }

    const QMimeData *copied = clipboardData();
    QVERIFY(copied);
    QCOMPARE(copied->formats(), secretFormats());
    QCOMPARE(copied->text(), password);
    QCOMPARE(copied->data(QStringLiteral("text/plain")), password.toUtf8());
    QVERIFY(marksOffered(*copied));
    QCOMPARE(output()->toPlainText(), cuts ? QString() : password);
}

// A drag's data is what createMimeDataFromSelection() gives, as for the
// clipboard; where it is dropped is up to the other program.
void TestClipboard::dragGivesPlainTextMarkedSecret()
{
    if (!testing::dragEndsUnanswered())
        QSKIP("the drag waits for the real mouse here");
    const QString password = pressWithSymbols();
    selectAllOfTheOutput();
    const QDrag *drag = testing::startDrag(*output());
    QVERIFY(drag);
    const QMimeData *dragged = drag->mimeData();
    QVERIFY(dragged);
    QCOMPARE(dragged->formats(), secretFormats());
    QCOMPARE(dragged->text(), password);
    QVERIFY(marksOffered(*dragged));
}

// The box is editable: what is typed into it copies as its plain text
// shows it, with plain line breaks and spaces.
void TestClipboard::linesTypedIntoTheBoxCopyAsPlainText()
{
    output()->setFocus();
    QTest::keyClicks(output(), QStringLiteral("ab"));
    QTest::keyClick(output(), Qt::Key_Return);
    output()->insertPlainText(QStringLiteral("c\u00a0d"));
    selectAllOfTheOutput();
    QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(clipboardData()->text(), QStringLiteral("ab\nc d"));
    QCOMPARE(clipboardData()->text(), output()->toPlainText());
}

void TestClipboard::lengthBoxCopiesAsQtDoes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QByteArray>("focus");

    QTest::newRow("Ctrl+C") << "keys" << QByteArray("textBox1");
    QTest::newRow("context menu, Copy") << "menu" << QByteArray("textBox1");
    QTest::newRow("a screen reader's copy, the focus on the length box") << "reader" << QByteArray("textBox1");
    QTest::newRow("a screen reader's copy, the focus on the button") << "reader" << QByteArray("button1");
    QTest::newRow("a screen reader's copy, the focus on the password") << "reader" << QByteArray("textBox2");
}

// The length box is not the password's: its copy is Qt's plain text, with
// no hint, and stays when the window goes, however it is made and wherever
// the focus is, though the password shows the same text. A screen reader
// copies as the accessibility bridge does: Qt's plain setText() of text read
// through the length box's accessible interface.
void TestClipboard::lengthBoxCopiesAsQtDoes()
{
    QFETCH(QString, way);
    QFETCH(QByteArray, focus);

    const QString password = pressWithSymbols();
    const auto digit = std::ranges::find_if(password, [](QChar character) { return character.isDigit(); });
    QVERIFY(digit != password.end());
    const QString shown(*digit);
    lengthBox()->setText(shown);
    control<QWidget>(*form, focus.constData())->setFocus();
    if (way == u"keys") {
        QTest::keyClick(lengthBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(lengthBox(), Qt::Key_C, Qt::ControlModifier);
    } else if (way == u"menu") {
        lengthBox()->selectAll();
        QVERIFY(testing::chooseFromContextMenu(*lengthBox(), QStringLiteral("edit-copy"), QKeySequence::Copy));
    } else {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(lengthBox());
        QVERIFY(accessible && accessible->textInterface());
        QApplication::clipboard()->setText(accessible->textInterface()->text(0, int(shown.size())));
    }

    QCOMPARE(clipboardData()->text(), shown);
    QCOMPARE(clipboardData()->formats(), QStringList{QStringLiteral("text/plain")});
    form.reset();
    QCOMPARE(QApplication::clipboard()->text(), shown);
}

void TestClipboard::readersCopyOfTheBoxIsSecret_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("cut");
    // The characters copied, as the password's from-and-length; a length of
    // 0 copies nothing.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");

    QTest::newRow("the whole password") << 0 << 300 << false << 0 << 300;
    QTest::newRow("part of it") << 100 << 120 << false << 100 << 20;
    QTest::newRow("its last character") << 299 << 300 << false << 299 << 1;
    QTest::newRow("to the end, as -1") << 290 << -1 << false << 290 << 10;
    QTest::newRow("ends held to the text") << -5 << 100'000 << false << 0 << 300;
    QTest::newRow("an empty range") << 10 << 10 << false << 10 << 0;
    QTest::newRow("the whole password, cut") << 0 << 300 << true << 0 << 300;
    QTest::newRow("part of it, cut") << 100 << 120 << true << 100 << 20;
    QTest::newRow("an empty range, cut") << 10 << 10 << true << 10 << 0;
}

// A screen reader's copy and cut (AT-SPI's EditableText, which the bridge
// guard hands to the box) give the same secret copy as Ctrl+C, taken back
// when the window goes; a range with nothing in it leaves the clipboard and
// the box alone.
void TestClipboard::readersCopyOfTheBoxIsSecret()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, cut);
    QFETCH(int, from);
    QFETCH(int, length);

    const QString password = pressWithSymbols();
    auto *box = control<OutputBox>(*form, "textBox2");
    const bool done = cut ? box->cutRange(start, end) : box->copyRange(start, end);

    QCOMPARE(done, length > 0);
    QCOMPARE(box->toPlainText(), cut ? QString(password).remove(from, length) : password);
    if (length == 0) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before the copy"));
        return;
    }
    QCOMPARE(clipboardData()->text(), password.mid(from, length));
    QCOMPARE(clipboardData()->formats(), secretFormats());
    QVERIFY(marksOffered(*clipboardData()));
    form.reset();
    QVERIFY(QApplication::clipboard()->text().isEmpty());
}

void TestClipboard::closingTheWindowWithdrawsItsPassword()
{
    pressWithSymbols();
    selectAllOfTheOutput();
    QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardData()->formats(), secretFormats());

    form.reset();
    const QMimeData *left = clipboardData();
    QVERIFY(!left || left->formats().isEmpty());
    QVERIFY(QApplication::clipboard()->text().isEmpty());
}

void TestClipboard::closingTheWindowLeavesOtherTextAlone_data()
{
    QTest::addColumn<bool>("fromLengthBox");

    QTest::newRow("copied from the length box") << true;
    QTest::newRow("put there by another program") << false;
}

void TestClipboard::closingTheWindowLeavesOtherTextAlone()
{
    QFETCH(bool, fromLengthBox);

    // The box has held a password, and had it copied, before.
    pressWithSymbols();
    selectAllOfTheOutput();
    QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);
    if (fromLengthBox) {
        testing::typeLength(*form, QStringLiteral("1234"));
        QTest::keyClick(lengthBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(lengthBox(), Qt::Key_C, Qt::ControlModifier);
    } else {
        QApplication::clipboard()->setText(QStringLiteral("1234"));
    }

    form.reset();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1234"));
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestClipboard)
#include "tst_clipboard.moc"
