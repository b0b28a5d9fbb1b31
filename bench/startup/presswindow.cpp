// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "presswindow.h"

#include "gen/lengthparser.h"
#include "gen/passwordgenerator.h"
#include "gen/systemrandomsource.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

namespace quillmark::bench {

namespace {

// findChild needs both the object name and the widget type to match, so a renamed control or one
// of another class ends the program in qFatal. Callers therefore use the result without a null
// check.
template <typename Control>
Control *control(MyForm &window, const char *name)
{
    auto *found = window.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the window has no control %s", name);
    return found;
}

} // namespace

// repaint() paints before it returns, which keeps the paint inside the caller's timed round;
// processEvents() then handles what is already queued, so it does not spill into the next round.
void paintBox(QWidget *box)
{
    box->repaint();
    QCoreApplication::processEvents();
}

// The watched widget becomes the parent and deletes the counter with itself, so callers create one
// with new and never free it.
PaintCounter::PaintCounter(QWidget *watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++count;
    // The base filter returns false, so the counted paint still reaches the widget.
    return QObject::eventFilter(watched, event);
}

PasswordBuffer generate(const QString &length, const Mode &mode)
{
    const QLocale locale;
    SystemRandomSource source;
    return makePasswordByBatch(source, parseLength(length, locale), mode.options);
}

std::array<QString, 2> readyPasswords(const Mode &mode, int length)
{
    SystemRandomSource source;
    // toString() copies the characters out while the temporary buffer is still alive.
    return {makePasswordByBatch(source, length, mode.options).view().toString(),
            makePasswordByBatch(source, length, mode.options).view().toString()};
}

PressWindow::PressWindow()
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the window was never exposed");
    auto *custom = control<QRadioButton>(form, "radioButton6");
    QTest::mouseClick(custom, Qt::LeftButton);
    lengthBox = control<QLineEdit>(form, "textBox1");
    // Checked here because select() fills the length box with setText(), which works on a disabled
    // box too and would hide a failed click.
    if (!custom->isChecked() || !lengthBox->isEnabled())
        qFatal("the click did not select a custom length");
    generateButton = control<QPushButton>(form, "button1");
    output = control<OutputBox>(form, "textBox2");
    paintCounter = new PaintCounter(output->viewport());
}

void PressWindow::select(const Mode &mode, int length)
{
    const PasswordOptions &options = mode.options;
    const auto setChecked = [this](const char *name, bool checked) {
        auto *box = control<QCheckBox>(form, name);
        // A click toggles the box, and its state carries over from the previous mode, so it is
        // clicked only when it differs.
        if (box->isChecked() != checked)
            QTest::mouseClick(box, Qt::LeftButton);
    };
    setChecked("checkBox1", options.excludeDigit);
    auto *spinner = control<QSpinBox>(form, "numericUpDown1");
    // Steps one key at a time from whatever value was left: from 5 to 7 takes two Up keys. Without
    // exclusion the spinner is left alone.
    while (options.excludeDigit && spinner->value() != options.excludedDigit)
        QTest::keyClick(spinner, spinner->value() < options.excludedDigit ? Qt::Key_Up : Qt::Key_Down);
    setChecked("checkBox2", options.useLetters);
    setChecked("checkBox3", options.useSymbols);
    if (form.property("ModCheckBox1").toBool() != options.excludeDigit
        || form.property("ModCheckBox2").toBool() != options.useLetters
        || form.property("ModCheckBox3").toBool() != options.useSymbols)
        qFatal("the clicks did not set the options");
    lengthBox->setText(QString::number(length));
}

void PressWindow::press()
{
    QTest::mouseClick(generateButton, Qt::LeftButton);
    paintBox(output);
}

void PressWindow::emptyOutput()
{
    output->clear();
}

void PressWindow::show(const QString &password)
{
    output->setPlainText(password);
    paintBox(output);
}

const char *PressWindow::notShown(int paintsBefore, long long rounds, int length) const
{
    // At least one paint per round, since extra ones may come in: with 5 before and 10 rounds, a
    // count of 15 or more passes.
    if (paintCounter->count - paintsBefore < rounds)
        return "the output box was not painted on every round";
    // An empty document already counts one character, so 16 shown characters count as 17. Only the
    // text left by the last round is measured.
    if (output->document()->characterCount() - 1 != length)
        return "the output box does not hold the whole password";
    return nullptr;
}

} // namespace quillmark::bench
