// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "tests/support/passwordrules.h"
#include "tests/support/windowresources.h"
#include "ui/formlayout.h"
#include "ui/messages.h"
#include "ui/myform.h"
#include "ui/outputbox.h"
#include "ui/textview/textlines.h"
#include "ui/windowicon.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace quillmark {

// What the option rules keep in step: the flags, the length and the
// controls that depend on them.
struct OptionState
{
    // The defaults below describe a window that has just opened: initialState compares the live
    // form with a default-constructed OptionState, and the rule rows start from it and change only
    // what their steps should change.
    bool exclude = false;
    bool letters = false;
    bool symbols = false;
    // Read through testing::sizeSim. A preset sets it at once, while text typed into the length
    // box reaches it only at the next press, so it can differ from lengthText: after typing 12 it
    // is still 0.
    qint32 size = 0;
    QString lengthText = QStringLiteral("0");
    bool lengthEnabled = false;
    bool symbolsEnabled = false;
    bool symbolsChecked = false;
    bool spinnerEnabled = false;
    int spinnerValue = 0;

    // Compares member by member, so a new member joins the comparison by itself; toString and the
    // initialiser list in TestMyForm::state() have to be extended by hand.
    bool operator==(const OptionState &) const = default;
};

// QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace of
// OptionState. Qt Test releases the result with delete[], which is why it comes from qstrdup.
char *toString(const OptionState &s)
{
    // The three flags print as 0 or 1 with no gap. With exclusion alone switched on, the text
    // reads: flags 100 sizeSim 0 textBox1 "0" off checkBox3 off unchecked spinner on 0.
    return qstrdup(
        qPrintable(QStringLiteral("flags %1%2%3 sizeSim %4 textBox1 \"%5\" %6 checkBox3 %7 %8 spinner %9 %10")
                       .arg(s.exclude)
                       .arg(s.letters)
                       .arg(s.symbols)
                       .arg(s.size)
                       .arg(s.lengthText)
                       .arg(s.lengthEnabled ? "on" : "off")
                       .arg(s.symbolsEnabled ? "on" : "off")
                       .arg(s.symbolsChecked ? "checked" : "unchecked")
                       .arg(s.spinnerEnabled ? "on" : "off")
                       .arg(s.spinnerValue)));
}

} // namespace quillmark

// Lets OptionState travel as a test data column. The macro specialises a Qt template and has to
// stand at global scope, so the namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(quillmark::OptionState)

namespace quillmark {

using testing::control;
using testing::flag;
using testing::sizeSim;

// Drives a real MyForm through its child widgets, which are looked up by object name. Qt Test runs
// each private slot as a test, apart from init and cleanup, which wrap every test and every data
// row, and the slots ending in _data, which supply rows. A test therefore starts with a fresh
// window and can't depend on an earlier one.
class TestMyForm : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object. The platform plugin is
    // loaded during that construction, so choosing it any later would have no effect.
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void init();
    void cleanup();

    void initialState();
    void captions_data();
    void captions();
    void everyControlHasAnAccessibleName();
    void spinnerStaysWithinDigits();

    void optionRules_data();
    void optionRules();
    void radioGroupEndsTheSameInEitherOrder();

    void pressMakesPasswordOfTheMode_data();
    void pressMakesPasswordOfTheMode();
    void pressAtInitialLengthLeavesOutputEmpty();
    void pressReplacesOutputWithoutUndo();
    void outputBoxWrapsAndTakesPlainText();
    void outputBoxDrawsEveryCharacterOnItsOwn();
    void onlyTheOutputBoxTakesDrops_data();
    void onlyTheOutputBoxTakesDrops();

    void strengthDescribedAfterPress_data();
    void strengthDescribedAfterPress();
    void badLengthShowsDialogAndContinues();
    void quitInFailureDialogEndsEventLoop();

    void firstFocusAndTabOrder();
    void keyPressesFocusedButton_data();
    void keyPressesFocusedButton();
    void heldKeyPressesFocusedButtonOnce_data();
    void heldKeyPressesFocusedButtonOnce();
    void arrowOntoRadioButtonSelectsIt_data();
    void arrowOntoRadioButtonSelectsIt();
    void arrowKeysWalkThePresetRowAndWrap_data();
    void arrowKeysWalkThePresetRowAndWrap();
    void geometryFollowsFont_data();
    void geometryFollowsFont();
    void resizingMovesNoControl();

    void missingIconFailsConstruction();

private:
    // Hides the function of the same name brought in by the using declaration, hence the qualified
    // call inside. The pointer returned belongs to the form and dangles once the form is reset or
    // replaced.
    template <typename T>
    T *control(const char *name) const
    {
        return testing::control<T>(*form, name);
    }

    OptionState state() const;
    void act(const QString &step, bool byKeyboard);
    void typeLength(const QString &text) { testing::typeLength(*form, text); }
    // Meant for presses that should succeed. Tests that expect the failure dialog go through
    // testing::pressAnsweringDialog, which also answers it.
    void press() { QTest::mouseClick(control<QPushButton>("button1"), Qt::LeftButton); }
    OutputBox *output() const { return control<OutputBox>("textBox2"); }

    // Owns the window and, through Qt's parent-child tree, its controls. Some tests replace it
    // midway, so fetch control pointers again after that.
    std::unique_ptr<MyForm> form;
};

// Also called directly by radioGroupEndsTheSameInEitherOrder, which needs a second fresh window
// within one test.
void TestMyForm::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    // Showing a window is asynchronous. Waiting for its exposure keeps the simulated input of the
    // tests from running ahead of the window system.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

// Runs after failed tests too, and is harmless when a test has already emptied the pointer. The
// old window is gone before the next init makes another.
void TestMyForm::cleanup()
{
    form.reset();
}

OptionState TestMyForm::state() const
{
    const auto *length = control<QLineEdit>("textBox1");
    const auto *symbols = control<QCheckBox>("checkBox3");
    const auto *spinner = control<QSpinBox>("numericUpDown1");
    // Aggregate initialisation follows the declaration order of OptionState. Several neighbours
    // are bool, so swapping two of them would still compile and would silently compare the wrong
    // controls.
    return {flag(*form, "ModCheckBox1"),
            flag(*form, "ModCheckBox2"),
            flag(*form, "ModCheckBox3"),
            sizeSim(*form),
            length->text(),
            length->isEnabled(),
            symbols->isEnabled(),
            symbols->isChecked(),
            spinner->isEnabled(),
            spinner->value()};
}

// A step is a control's name, clicked or (byKeyboard) focused and toggled
// with the space bar; "type N" replaces the length box's text; "spin N"
// steps the spinner up N times with the arrow key.
void TestMyForm::act(const QString &step, bool byKeyboard)
{
    // A step without a space yields a single word and falls through to the button branch; "spin 7"
    // yields "spin" and "7".
    const QStringList words = step.split(u' ');
    if (words[0] == u"type") {
        // Typing and spinning go the same way whatever byKeyboard says; only the toggling of
        // buttons has two variants.
        typeLength(words[1]);
    } else if (words[0] == u"spin") {
        // The count is relative to the present value, and a disabled widget ignores key presses,
        // so a "spin" step has to follow one that switches checkBox1 on.
        for (int i = 0; i < words[1].toInt(); ++i)
            QTest::keyClick(control<QSpinBox>("numericUpDown1"), Qt::Key_Up);
    } else {
        // QAbstractButton is the common base of the check boxes, radio buttons and push button, so
        // one branch serves them all. A disabled button ignores the click or key, which is why the
        // rows put checkBox2 before checkBox3.
        auto *button = control<QAbstractButton>(qPrintable(step));
        if (byKeyboard) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

void TestMyForm::initialState()
{
    QCOMPARE(state(), OptionState());
    // Covers the radio buttons as well: a new window has no length preset selected, although its
    // length box already reads 0.
    for (auto *button : form->findChildren<QAbstractButton *>())
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(control<QSpinBox>("numericUpDown1")->minimum(), 0);
    QCOMPARE(control<QSpinBox>("numericUpDown1")->maximum(), 9);
    QCOMPARE(form->objectName(), QStringLiteral("MyForm"));
    QVERIFY(!form->windowIcon().isNull());
    // value(0) returns an invalid QSize when the icon offers no sizes, so an empty icon fails the
    // comparison instead of indexing past the end of the list.
    QCOMPARE(form->windowIcon().availableSizes().value(0), QSize(256, 256));
}

// clang-format off
void TestMyForm::captions_data()
{
    QTest::addColumn<QString>("name");
    // The caption is compared exactly, including a leading space or a trailing line break. Plain
    // literals streamed into a QString column are converted from UTF-8, which the Cyrillic text
    // relies on.
    QTest::addColumn<QString>("caption");

    QTest::newRow("title") << "label1" << "Генератор паролей\r\n";
    QTest::newRow("length caption") << "label2" << " Количество символов";
    QTest::newRow("button") << "button1" << "Сгенерировать";
    QTest::newRow("exclusion") << "checkBox1" << "Исключение";
    QTest::newRow("letters") << "checkBox2" << "Использовать буквы";
    QTest::newRow("symbols") << "checkBox3" << "Использовать символы\r\n";
    QTest::newRow("preset 4") << "radioButton1" << "4";
    QTest::newRow("preset 6") << "radioButton2" << "6";
    QTest::newRow("preset 8") << "radioButton3" << "8";
    QTest::newRow("preset 10") << "radioButton4" << "10";
    QTest::newRow("preset 16") << "radioButton5" << "16";
    QTest::newRow("custom length") << "radioButton6" << "свое число";
    QTest::newRow("length box") << "textBox1" << "0";
    QTest::newRow("window caption, no line break") << "MyForm" << "Генератор паролей";
}
// clang-format on

void TestMyForm::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);

    // findChild searches only below the form, so the form itself needs its own case.
    QObject *object = name == u"MyForm" ? form.get() : form->findChild<QObject *>(name);
    QVERIFY(object);
    // The last branch casts without a check: a row may name the form, a label, a line edit or a
    // button. Any other widget, such as the spinner, would give a null pointer here and needs a
    // branch of its own.
    const QString shown = object == form.get() ? form->windowTitle()
        : qobject_cast<QLabel *>(object)       ? qobject_cast<QLabel *>(object)->text()
        : qobject_cast<QLineEdit *>(object)    ? qobject_cast<QLineEdit *>(object)->text()
                                               : qobject_cast<QAbstractButton *>(object)->text();
    QCOMPARE(shown, caption);
}

void TestMyForm::everyControlHasAnAccessibleName()
{
    // Direct children only, which leaves out the inner parts of compound widgets, such as the line
    // edit inside the spin box.
    for (auto *widget : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        // Trimming makes a name of nothing but blanks count as missing.
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
}

void TestMyForm::spinnerStaysWithinDigits()
{
    // The spinner is disabled until exclusion is on and would ignore the arrow keys.
    QTest::mouseClick(control<QCheckBox>("checkBox1"), Qt::LeftButton);
    // Nine presses reach the top, so three are left over to show that the spinner stops there. If
    // it wrapped, twelve steps up from 0 would end at 2, and the twelve steps down from 9 below
    // would end at 7.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(control<QSpinBox>("numericUpDown1"), Qt::Key_Up);
    QCOMPARE(control<QSpinBox>("numericUpDown1")->value(), 9);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(control<QSpinBox>("numericUpDown1"), Qt::Key_Down);
    QCOMPARE(control<QSpinBox>("numericUpDown1")->value(), 0);
}

void TestMyForm::optionRules_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<OptionState>("expected");

    // Each expected state is built from the defaults or from an earlier state, so a line names
    // only what a rule changes.
    OptionState exclusion;
    exclusion.exclude = exclusion.spinnerEnabled = true;
    // The digit survives switching exclusion off: the spinner is disabled but still holds 7, and
    // switching exclusion on again brings that 7 back into use.
    OptionState exclusionOffKeepsDigit;
    exclusionOffKeepsDigit.spinnerValue = 7;
    OptionState exclusionBackOn = exclusionOffKeepsDigit;
    exclusionBackOn.exclude = exclusionBackOn.spinnerEnabled = true;

    // Letters enable the symbols check box without checking it. Switching letters off both
    // unchecks and disables it, so those rows end in the default state.
    OptionState letters;
    letters.letters = letters.symbolsEnabled = true;
    OptionState symbols = letters;
    symbols.symbols = symbols.symbolsChecked = true;

    // Size and text are separate arguments because they part company after typing: length(0, "12",
    // true) is the custom length with 12 typed but not yet pressed.
    const auto length = [](qint32 size, const char *text, bool enabled) {
        OptionState s;
        s.size = size;
        s.lengthText = QString::fromLatin1(text);
        s.lengthEnabled = enabled;
        return s;
    };

    // Steps run from left to right on one window. Rows that extend a shorter row show what one
    // more step changes, since only the final state is compared.
    const struct
    {
        const char *name;
        QStringList steps;
        OptionState expected;
    } rows[] = {
        {"exclusion opens the spinner", {"checkBox1"}, exclusion},
        {"exclusion off keeps the digit", {"checkBox1", "spin 7", "checkBox1"}, exclusionOffKeepsDigit},
        {"exclusion back on", {"checkBox1", "spin 7", "checkBox1", "checkBox1"}, exclusionBackOn},
        {"letters open symbols", {"checkBox2"}, letters},
        {"symbols", {"checkBox2", "checkBox3"}, symbols},
        {"symbols off", {"checkBox2", "checkBox3", "checkBox3"}, letters},
        {"letters off unchecks symbols", {"checkBox2", "checkBox3", "checkBox2"}, OptionState()},
        {"letters again leave symbols off", {"checkBox2", "checkBox3", "checkBox2", "checkBox2"}, letters},
        {"letters off with symbols off", {"checkBox2", "checkBox2"}, OptionState()},
        {"preset 4", {"radioButton1"}, length(4, "4", false)},
        {"preset 6", {"radioButton2"}, length(6, "6", false)},
        {"preset 8", {"radioButton3"}, length(8, "8", false)},
        {"preset 10", {"radioButton4"}, length(10, "10", false)},
        {"preset 16", {"radioButton5"}, length(16, "16", false)},
        {"preset 4 then 16", {"radioButton1", "radioButton5"}, length(16, "16", false)},
        {"custom length", {"radioButton6"}, length(0, "0", true)},
        {"custom length after a preset", {"radioButton2", "radioButton6"}, length(0, "0", true)},
        {"typing changes no field", {"radioButton6", "type 12"}, length(0, "12", true)},
        {"custom clicked again keeps typed text", {"radioButton6", "type 12", "radioButton6"}, length(0, "12", true)},
        {"preset replaces typed text", {"radioButton6", "type 12", "radioButton3"}, length(8, "8", false)},
        {"custom again shows 0", {"radioButton6", "type 12", "radioButton3", "radioButton6"}, length(0, "0", true)},
    };
    // Each row is added twice, once per input method, so the 21 rules become 42 test rows.
    // Clicking and the space bar must lead to the same state.
    for (const auto &row : rows) {
        QTest::addRow("%s, by mouse", row.name) << row.steps << false << row.expected;
        QTest::addRow("%s, by keyboard", row.name) << row.steps << true << row.expected;
    }
}

void TestMyForm::optionRules()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, byKeyboard);
    QFETCH(OptionState, expected);

    for (const QString &step : steps)
        act(step, byKeyboard);
    // Compares the whole state, so a step that disturbs an unrelated control fails the row too.
    QCOMPARE(state(), expected);
}

// A change of selection notifies the button that lost it and the one that
// gained it; the rules must not depend on which comes first.
void TestMyForm::radioGroupEndsTheSameInEitherOrder()
{
    // Moves the selection with the notifications held back, then delivers
    // them in the given order.
    const auto switchThenNotify = [this](bool loserFirst) {
        // The controls are looked up on every call, since the form is replaced between the two
        // calls.
        auto *custom = control<QRadioButton>("radioButton6");
        auto *preset = control<QRadioButton>("radioButton3");
        // Starts from the custom length with 12 typed, so that a rule applied in the wrong order
        // would show as a leftover 12 or an enabled length box.
        QTest::mouseClick(custom, Qt::LeftButton);
        typeLength(QStringLiteral("12"));
        {
            // Checking the preset unchecks the custom button through the group's exclusivity, and
            // both would emit toggled. The blockers hold that back while the checked states
            // change, so both buttons are in their final state when the rules run.
            const QSignalBlocker blockCustom(custom);
            const QSignalBlocker blockPreset(preset);
            preset->setChecked(true);
        }
        // The blockers have to be out of scope by now, since a blocked object drops its signals
        // even when they are emitted by hand. With loserFirst the custom button reports first,
        // otherwise the preset does.
        if (loserFirst)
            emit custom->toggled(false);
        emit preset->toggled(true);
        if (!loserFirst)
            emit custom->toggled(false);
        return state();
    };

    const OptionState loserFirst = switchThenNotify(true);
    // The second order needs the same starting point as the first, so it gets a new window rather
    // than the one already switched to 8.
    form.reset();
    init();
    QCOMPARE(switchThenNotify(false), loserFirst);
    // Equal results could still be equally wrong, so one of them is also checked against the
    // literal values for preset 8.
    QCOMPARE(loserFirst.size, 8);
    QCOMPARE(loserFirst.lengthText, QStringLiteral("8"));
    QVERIFY(!loserFirst.lengthEnabled);
}

void TestMyForm::pressMakesPasswordOfTheMode_data()
{
    QTest::addColumn<QStringList>("steps");
    // The full set of characters the password may be made of, put together from the test support's
    // character sets rather than read from the form.
    QTest::addColumn<QString>("alphabet");

    using testing::digits;
    using testing::letters;
    using testing::symbols;
    const QString digitsWithout3 = testing::without(digits, 3);

    QTest::newRow("digits") << QStringList{} << digits;
    QTest::newRow("digits, letters") << QStringList{"checkBox2"} << digits + letters;
    QTest::newRow("digits, letters, symbols") << QStringList{"checkBox2", "checkBox3"} << digits + letters + symbols;
    QTest::newRow("digits without 3") << QStringList{"checkBox1", "spin 3"} << digitsWithout3;
    QTest::newRow("digits, letters without 3")
        << QStringList{"checkBox1", "spin 3", "checkBox2"} << digitsWithout3 + letters;
    QTest::newRow("all without 3") << QStringList{"checkBox1", "spin 3", "checkBox2", "checkBox3"}
                                   << digitsWithout3 + letters + symbols;
    // The spinner still holds 3 here but is disabled, so 3 belongs in the alphabet again.
    QTest::newRow("spinner ignored without exclusion") << QStringList{"checkBox1", "spin 3", "checkBox1"} << digits;
}

void TestMyForm::pressMakesPasswordOfTheMode()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, alphabet);

    for (const QString &step : steps)
        act(step, false);
    // The presets stop at 16 characters. Three thousand leave room for a rare stray character to
    // turn up.
    act(QStringLiteral("radioButton6"), false);
    typeLength(QStringLiteral("3000"));
    press();

    // The press is what copies the typed length into the field; typing alone leaves it at 0.
    QCOMPARE(sizeSim(*form), 3000);
    const QString password = output()->toPlainText();
    QCOMPARE(password.size(), 3000);
    const QString mismatch = testing::alphabetMismatch(password, alphabet);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestMyForm::pressAtInitialLengthLeavesOutputEmpty()
{
    // The box is empty to begin with, so without this text the test could not tell a press that
    // clears the box from one that does nothing.
    output()->setPlainText(QStringLiteral("typed by hand"));
    press();
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(sizeSim(*form), 0);
}

void TestMyForm::pressReplacesOutputWithoutUndo()
{
    act(QStringLiteral("radioButton5"), false);
    // Typing by hand gives the document an undo history, which the presses that follow have to
    // discard.
    QTest::keyClicks(output(), QStringLiteral("typed by hand"));
    press();
    const QString first = output()->toPlainText();
    QCOMPARE(first.size(), 16);
    press();
    const QString second = output()->toPlainText();
    QCOMPARE(second.size(), 16);
    // Sixteen digits allow 10^16 combinations, so two presses agreeing by chance can be ruled out
    // in practice.
    QVERIFY(second != first);

    QVERIFY(!output()->document()->isUndoAvailable());
    // Checks the shortcut as well as the document's flag: the key must bring back neither the
    // first password nor the typed text.
    QTest::keyClick(output(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(output()->toPlainText(), second);
}

void TestMyForm::outputBoxWrapsAndTakesPlainText()
{
    act(QStringLiteral("radioButton6"), false);
    typeLength(QStringLiteral("400"));
    press();
    // The first line ends before the text does, so the 400 characters have been wrapped.
    QVERIFY(output()->lineBounds(0).end < output()->toPlainText().size());

    output()->clear();
    // Offers the same words as HTML and as plain text. The clipboard takes ownership of the
    // object, so it is not deleted here.
    auto *rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>bold</b> <i>text</i>"));
    rich->setText(QStringLiteral("bold text"));
    QApplication::clipboard()->setMimeData(rich);
    QTest::keyClick(output(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(output()->toPlainText(), QStringLiteral("bold text"));

    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so activation has to come before the focus checks.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    output()->setFocus();
    // Tab must leave the box for the next control and not insert a tab character, hence the check
    // of both the text and the focus.
    QTest::keyClick(output(), Qt::Key_Tab);
    QCOMPARE(output()->toPlainText(), QStringLiteral("bold text"));
    QCOMPARE(QApplication::focusWidget(), control<QCheckBox>("checkBox1"));
}

void TestMyForm::outputBoxDrawsEveryCharacterOnItsOwn()
{
    // Letters that a shaping font joins into ligatures or kerns together.
    const QString password = QStringLiteral("ffiflToAVWaffle");
    output()->setPlainText(password);
    // The whole text has to fit on the first line, because everything measured below comes from
    // that line alone.
    QCOMPARE(output()->lineBounds(0).end, password.size());
    // The layout the box draws its line with.
    TextLines lines(*output()->document());
    // Font and width are taken from the box itself, so that the lines break where the box breaks
    // them.
    lines.reset(output()->font(), output()->viewport()->width());
    // A QTextLine is valid only while its QTextLayout lives, so lines and shown must stay in scope
    // for as long as line is read.
    const TextLines::Shown shown = lines.shown(0);
    const QTextLine line = shown.line();

    // Expects one glyph for each of the 15 characters. If the first three letters were joined into
    // a single ffi glyph, the count would drop to 13.
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : line.glyphRuns())
        glyphs += run.glyphIndexes().size();
    QCOMPARE(glyphs, password.size());

    const QFontMetricsF metrics(output()->font());
    // Kerning keeps the glyph count but shifts the width, for example by pulling A and V together.
    // The line must be exactly as wide as its characters measured one by one.
    qreal separateAdvances = 0;
    for (const QChar character : password)
        separateAdvances += metrics.horizontalAdvance(character);
    QCOMPARE(line.naturalTextWidth(), separateAdvances);
}

// clang-format off
void TestMyForm::onlyTheOutputBoxTakesDrops_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("takes");

    QTest::newRow("length box") << "textBox1" << false;
    QTest::newRow("output box") << "textBox2" << true;
}

// Text dragged onto the window, as the window system hands it over: the
// window finds the control under the pointer that takes drops. The length
// box, enabled for «свое число», takes none, as the platform's edit
// controls do unless asked; the output box still does.
void TestMyForm::onlyTheOutputBoxTakesDrops()
{
    QFETCH(QString, target);
    QFETCH(bool, takes);

    // Enables the length box, so that its refusal of the drop can't be put down to its being
    // disabled.
    act(QStringLiteral("radioButton6"), false);
    typeLength(QStringLiteral("12"));
    const QString dropped = QStringLiteral("345");
    QMimeData data;
    data.setText(dropped);
    // The local variable hides the member template of the same name, so later calls in this
    // function need this-> in front.
    const auto *control = this->control<QWidget>(qPrintable(target));
    // The control is a direct child of the form, so its geometry is already in the window
    // coordinates that the events use.
    const QPoint at = control->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the QWindow and not to the control: that way Qt's own search for a child that
    // accepts drops takes part in the test.
    QApplication::sendEvent(form->windowHandle(), &enter);
    QCOMPARE(enter.isAccepted(), takes);
    // The drop follows even when the drag was refused, to show that it still leaves the length box
    // at 12.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->windowHandle(), &drop);

    QCOMPARE(this->control<QLineEdit>("textBox1")->text(), QStringLiteral("12"));
    // Nothing has been pressed, so the output box holds either the dropped text alone or nothing.
    QCOMPARE(output()->toPlainText(), takes ? dropped : QString());
}

void TestMyForm::strengthDescribedAfterPress_data()
{
    QTest::addColumn<QStringList>("steps");
    // The locale decides only the decimal separator of the numbers: 62,5 in ru_RU and 66.7 in
    // en_US. The wording stays Russian in both.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("description");

    QTest::newRow("16, letters and symbols, ru_RU")
        << QStringList{"radioButton5", "checkBox2", "checkBox3"} << "ru_RU"
        << "Стойкость к подбору: 62,5 бита · энтропия: 85,9 бита"
        << "Стойкость к подбору: 62,5 бита. Энтропия: 85,9 бита.";
    QTest::newRow("16, letters, no 7, en_US")
        << QStringList{"radioButton5", "checkBox2", "checkBox1", "spin 7"} << "en_US"
        << "Стойкость к подбору: 66.7 бита · энтропия: 87.0 бита"
        << "Стойкость к подбору: 66.7 бита. Энтропия: 87.0 бита.";
    // Four digits have 10^4 combinations, and log2(10000) is about 13.29, which rounds to 13,3.
    // Here both measures agree, unlike in the rows with letters.
    QTest::newRow("4 digits, ru_RU") << QStringList{"radioButton1"} << "ru_RU"
                                     << "Стойкость к подбору: 13,3 бита · энтропия: 13,3 бита"
                                     << "Стойкость к подбору: 13,3 бита. Энтропия: 13,3 бита.";
    // Length 0 is a successful press with an empty result: no tool tip, but a description that
    // says the box is empty.
    QTest::newRow("length 0") << QStringList{"radioButton6"} << "ru_RU" << "" << "Пусто.";
}
// clang-format on

// The tool tip and the accessible description tell the strength of the
// press's options, the same on every press; a failed press clears them,
// the description to say the box is empty.
void TestMyForm::strengthDescribedAfterPress()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, locale);
    QFETCH(QString, toolTip);
    QFETCH(QString, description);

    // A default-constructed QLocale is a copy of the current default. That default is shared by
    // the whole process, so it is kept here to be put back further down.
    const QLocale original;
    QLocale::setDefault(QLocale(locale));
    for (const QString &step : steps)
        act(step, false);
    // The second press makes another password from the same options, which shows that the texts
    // depend on the options and not on the characters drawn.
    for (int round = 0; round < 2; ++round) {
        press();
        QCOMPARE(output()->toolTip(), toolTip);
        QCOMPARE(output()->accessibleDescription(), description);
    }

    act(QStringLiteral("radioButton6"), false);
    // A lone minus sign is not a number, so this press fails. A message that isn't empty shows
    // that the dialog did appear.
    typeLength(QStringLiteral("-"));
    QVERIFY(!testing::pressAnsweringDialog(*form).isEmpty());
    QLocale::setDefault(original);
    QVERIFY(output()->toolTip().isEmpty());
    QCOMPARE(output()->accessibleDescription(), emptyPasswordDescription());
}

void TestMyForm::badLengthShowsDialogAndContinues()
{
    act(QStringLiteral("radioButton6"), false);
    typeLength(QStringLiteral("12"));
    press();
    QCOMPARE(sizeSim(*form), 12);

    typeLength(QStringLiteral("abc"));
    const QString message = testing::pressAnsweringDialog(*form);
    // The rejected text is quoted between U+2068 and U+2069, the Unicode marks that isolate its
    // writing direction, so that right-to-left input can't reorder the sentence around it.
    QVERIFY2(message.contains(QStringLiteral("«\u2068abc\u2069»")), qPrintable(message));
    // The failed press removes the earlier 12-character password but leaves the length field at
    // the 12 of the last good press.
    QVERIFY(output()->toPlainText().isEmpty());
    QCOMPARE(sizeSim(*form), 12);
    QVERIFY(form->isVisible());

    // A valid length afterwards works as usual, so the failure leaves no lasting state behind.
    typeLength(QStringLiteral("5"));
    press();
    QCOMPARE(output()->toPlainText().size(), 5);
    QCOMPARE(sizeSim(*form), 5);
}

void TestMyForm::quitInFailureDialogEndsEventLoop()
{
    act(QStringLiteral("radioButton6"), false);
    typeLength(QStringLiteral("-"));

    QEventLoop loop;
    // A time limit: if quitting did not end the loop, it would exit with 1 after ten seconds and
    // the test would fail instead of hanging.
    QTimer::singleShot(10'000, &loop, [&loop] { loop.exit(1); });
    QString message;
    // A zero timer fires once the loop is running, so the press and its dialog happen inside
    // loop.exec(). The capture by reference holds because exec returns only after this callback
    // has finished.
    QTimer::singleShot(
        0, this, [this, &message] { message = testing::pressAnsweringDialog(*form, QStringLiteral("quitButton")); });
    // Quitting the application ends its running event loops with code 0, which tells that exit
    // apart from the timer's 1.
    QCOMPARE(loop.exec(), 0);
    QVERIFY(message.contains(QStringLiteral("не число")));
}

void TestMyForm::firstFocusAndTabOrder()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("button1"));

    // Each Tab goes to whatever has the focus at that moment, so the list records the real chain,
    // one stop per key.
    const auto tabThrough = [](int count) {
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    // Disabled controls are passed over. The length buttons are one stop,
    // entered at the last created; arrow keys move within them.
    QCOMPARE(tabThrough(5), (QStringList{"textBox2", "checkBox1", "checkBox2", "radioButton6", "button1"}));
    // Entered by Tab, the length buttons are only focused.
    for (const auto *preset : form->findChildren<QRadioButton *>())
        QVERIFY2(!preset->isChecked(), qPrintable(preset->objectName()));
    control<QRadioButton>("radioButton6")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), control<QRadioButton>("radioButton5"));
    // The arrow key has already selected the button; Space on a checked radio button leaves it
    // checked, so the length stays 16.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(sizeSim(*form), 16);

    // These three steps enable the spinner, checkBox3 and the length box, so the second round has
    // no disabled control to pass over. The row of length buttons is now entered at its checked
    // button, radioButton6.
    act(QStringLiteral("checkBox1"), false);
    act(QStringLiteral("checkBox2"), false);
    act(QStringLiteral("radioButton6"), false);
    control<QLineEdit>("textBox1")->setFocus();
    QCOMPARE(
        tabThrough(7),
        (QStringList{"button1", "textBox2", "checkBox1", "numericUpDown1", "checkBox2", "checkBox3", "radioButton6"}));
}

void TestMyForm::keyPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // A real keypad Enter arrives with the keypad modifier set, so a handler that insists on no
    // modifiers would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
}

void TestMyForm::keyPressesFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // Preset 16 makes the press visible: the output box has 16 characters only if the key really
    // pressed the button.
    act(QStringLiteral("radioButton5"), false);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *generate = control<QPushButton>("button1");
    generate->setFocus();
    QTest::keyClick(generate, Qt::Key(key), modifiers);
    QCOMPARE(output()->toPlainText().size(), 16);
}

void TestMyForm::heldKeyPressesFocusedButtonOnce_data()
{
    // The same keys apply, so a key added there is tested held down as well.
    keyPressesFocusedButton_data();
}

// A held key comes as its press, then a repeated release and press for
// every repeat of the key, then its release: one press of the button, and
// one more at the key's next press.
void TestMyForm::heldKeyPressesFocusedButtonOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto *generate = control<QPushButton>("button1");
    generate->setFocus();
    // The spy has to exist before the first event, as it records only what is emitted after its
    // creation.
    const QSignalSpy presses(generate, &QPushButton::clicked);
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    // The events are built by hand because QTest's key functions have no argument for marking an
    // event as a repeat.
    const auto send = [&](QEvent::Type type, bool repeated) {
        QKeyEvent event(type, key, modifiers, text, repeated);
        QApplication::sendEvent(generate, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 25; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    // A button that clicked on every key press would count 26 here: the first press and its 25
    // repeats.
    QCOMPARE(presses.count(), 1);
    // The button must not be left looking pressed once the key is up.
    QVERIFY(!generate->isDown());

    // The next press of the key presses again.
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, false);
    QCOMPARE(presses.count(), 2);
}

// clang-format off
void TestMyForm::arrowOntoRadioButtonSelectsIt_data()
{
    QTest::addColumn<QString>("checkedFirst");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<OptionState>("expected");

    OptionState sixteen;
    sixteen.size = 16;
    sixteen.lengthText = QStringLiteral("16");
    OptionState four = sixteen;
    four.size = 4;
    four.lengthText = QStringLiteral("4");
    // Only the enabled flag differs from the defaults, as the custom length starts at size 0 with
    // the text 0.
    OptionState custom;
    custom.lengthEnabled = true;

    // With nothing checked, the arrow has to start from the focused button; the last row starts
    // from one that is both checked and focused.
    QTest::newRow("none checked, Left") << "" << "radioButton6" << int(Qt::Key_Left) << "radioButton5" << sixteen;
    QTest::newRow("none checked, Right") << "" << "radioButton5" << int(Qt::Key_Right) << "radioButton6" << custom;
    QTest::newRow("one checked, Left") << "radioButton2" << "radioButton2" << int(Qt::Key_Left) << "radioButton1"
                                       << four;
}
// clang-format on

// Entered by an arrow key, a radio button is selected and its rule runs.
void TestMyForm::arrowOntoRadioButtonSelectsIt()
{
    QFETCH(QString, checkedFirst);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QString, selected);
    QFETCH(OptionState, expected);

    if (!checkedFirst.isEmpty())
        act(checkedFirst, false);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    control<QRadioButton>(qPrintable(focused))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), selected);
    QVERIFY(control<QRadioButton>(qPrintable(selected))->isChecked());
    // Shows that the button's rule ran, which its checked mark alone would not prove.
    QCOMPARE(state(), expected);
}

// clang-format off
void TestMyForm::arrowKeysWalkThePresetRowAndWrap_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("length");

    const Qt::KeyboardModifiers none;
    // The row reads 4, 6, 8, 10, 16, свое число; the first, a middle one and the last.
    QTest::newRow("Left from 4") << "radioButton1" << int(Qt::Key_Left) << none << "radioButton6" << "";
    QTest::newRow("Up from 4") << "radioButton1" << int(Qt::Key_Up) << none << "radioButton6" << "";
    QTest::newRow("Right from 4") << "radioButton1" << int(Qt::Key_Right) << none << "radioButton2" << "6";
    QTest::newRow("Down from 4") << "radioButton1" << int(Qt::Key_Down) << none << "radioButton2" << "6";
    QTest::newRow("Left from 8") << "radioButton3" << int(Qt::Key_Left) << none << "radioButton2" << "6";
    QTest::newRow("Up from 8") << "radioButton3" << int(Qt::Key_Up) << none << "radioButton2" << "6";
    QTest::newRow("Right from 8") << "radioButton3" << int(Qt::Key_Right) << none << "radioButton4" << "10";
    QTest::newRow("Down from 8") << "radioButton3" << int(Qt::Key_Down) << none << "radioButton4" << "10";
    QTest::newRow("Left from свое число") << "radioButton6" << int(Qt::Key_Left) << none << "radioButton5" << "16";
    QTest::newRow("Up from свое число") << "radioButton6" << int(Qt::Key_Up) << none << "radioButton5" << "16";
    QTest::newRow("Right from свое число") << "radioButton6" << int(Qt::Key_Right) << none << "radioButton1" << "4";
    QTest::newRow("Down from свое число") << "radioButton6" << int(Qt::Key_Down) << none << "radioButton1" << "4";
    // The keypad's arrows, with Num Lock off.
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    // Arrow keys on the keypad carry the keypad modifier. These two rows cover both wraps, from
    // the first button to the last and back.
    QTest::newRow("keypad Up from 4") << "radioButton1" << int(Qt::Key_Up) << keypad << "radioButton6" << "";
    QTest::newRow("keypad Down from свое число") << "radioButton6" << int(Qt::Key_Down) << keypad << "radioButton1"
                                                 << "4";
}
// clang-format on

// From a checked preset, an arrow key focuses and selects its neighbour in
// the row, and the neighbour's rule runs: a preset writes its length into
// the disabled length box, «свое число» enables the box at 0. An empty
// length stands for «свое число». Tab and Shift+Tab then pass the row as one
// stop.
void TestMyForm::arrowKeysWalkThePresetRowAndWrap()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, selected);
    QFETCH(QString, length);

    // Checked with the mouse first, so the arrow has to move an existing selection and not just
    // make the first one.
    act(from, false);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    control<QRadioButton>(qPrintable(from))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

    QCOMPARE(QApplication::focusWidget()->objectName(), selected);
    // Goes through the whole row, so a button that stayed checked next to the new one would fail
    // as well.
    for (const auto *preset : form->findChildren<QRadioButton *>())
        QCOMPARE(preset->isChecked(), preset->objectName() == selected);
    // For Right from 4 the column holds 6, which gives size 6, text 6 and a disabled box. Only the
    // custom button leaves size and text at their defaults.
    OptionState expected;
    if (length.isEmpty()) {
        expected.lengthEnabled = true;
    } else {
        expected.size = length.toInt();
        expected.lengthText = length;
    }
    QCOMPARE(state(), expected);

    // The row is still one stop, now entered at the selected button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // checkBox3 comes directly before the row but is disabled while letters are off, so the focus
    // goes on to checkBox2.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("checkBox2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), selected);
}

void TestMyForm::geometryFollowsFont_data()
{
    QTest::addColumn<int>("pointSize");

    QTest::newRow("9 pt") << 9;
    QTest::newRow("18 pt") << 18;
}

// Locations and sizes are drawn for a 6 by 13 pixel character cell and
// scale with the window font's cell, measured in whole pixels: its height,
// and the width of the Latin alphabet over 52, rounded. At any size no two
// controls overlap.
void TestMyForm::geometryFollowsFont()
{
    QFETCH(int, pointSize);

    const QFont original = QApplication::font();
    QFont font = original;
    font.setPointSize(pointSize);
    // The application font is changed only while the window is made and is put back at once. The
    // expectations below are measured from the window's own font.
    QApplication::setFont(font);
    form = std::make_unique<MyForm>();
    QApplication::setFont(original);

    const QFontMetrics metrics(form->font());
    // testing::letters holds the 52 Latin letters of both cases. For a cell of 8 by 16 pixels, sx
    // is 8/6 and sy is 16/13, so the window of 303 by 440 becomes 404 by 542.
    const double sx = qRound(metrics.horizontalAdvance(testing::letters) / 52.0) / 6.0;
    const double sy = metrics.height() / 13.0;
    const auto point = [sx, sy](int x, int y) { return QPoint(qRound(x * sx), qRound(y * sy)); };
    // Width and height are scaled and rounded on their own, not taken as the difference of two
    // rounded corners; those can differ by a pixel.
    const auto size = [sx, sy](int w, int h) { return QSize(qRound(w * sx), qRound(h * sy)); };

    QCOMPARE(form->size(), size(303, 440));
    for (const layout::Control &row : layout::controls) {
        const auto *widget = control<QWidget>(row.name.data());
        // Only fixed rows have a size in the table to compare with. For the others just the
        // position is checked.
        if (row.sizing == layout::Sizing::Fixed)
            QCOMPARE(widget->geometry(), QRect(point(row.x, row.y), size(row.width, row.height)));
        else
            QCOMPARE(widget->pos(), point(row.x, row.y));
    }

    // A caption's trailing line break adds no line to its control.
    QCOMPARE(control<QCheckBox>("checkBox3")->height(), control<QCheckBox>("checkBox2")->height());

    const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The loop above goes through the table; equal counts show that the form has no direct child
    // beyond it.
    QCOMPARE(controls.size(), qsizetype(layout::controls.size()));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY(QRect(QPoint(0, 0), form->size()).contains(controls[i]->geometry()));
        // Starting at i + 1 compares each pair once and no control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(
                !controls[i]->geometry().intersects(controls[j]->geometry()),
                qPrintable(QStringLiteral("%1 overlaps %2").arg(controls[i]->objectName(), controls[j]->objectName())));
    }
}

void TestMyForm::resizingMovesNoControl()
{
    QList<QRect> before;
    const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *c : controls)
        before << c->geometry();
    // Both sizes are computed before the loop body first runs, so the second is half of the
    // original size and not half of the doubled one.
    for (const QSize size : {form->size() * 2, form->size() / 2}) {
        form->resize(size);
        // Lets pending resize and layout events run first, since a control moved by one of them
        // would otherwise go unnoticed.
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }
}

void TestMyForm::missingIconFailsConstruction()
{
    // The existing window goes first, so none is alive while the resources are unloaded.
    form.reset();
    unloadWindowResources();
    try {
        MyForm window;
        QFAIL("the window was made without its icon");
    } catch (const IconError &error) {
        // The exception has to name the reason: a missing icon, as opposed to some other defect.
        QCOMPARE(error.defect(), IconDefect::Missing);
    }
    // Resources are shared by the whole process, and init would fail to make a window for later
    // tests without them. Making one right here shows that loading them again is enough.
    loadWindowResources();
    form = std::make_unique<MyForm>();
}

} // namespace quillmark

// Supplies main(), which calls initMain and then runs the tests. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(quillmark::TestMyForm)
#include "tst_myform.moc"
