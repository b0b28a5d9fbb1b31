// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// Drives the window as a user does: controls are found by object name,
// clicked and typed into; the option state is read by name through the
// window's meta-object.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace quillmark::testing {

template <typename T>
T *control(const QWidget &form, const char *name)
{
    T *found = form.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the window has no control %s", name);
    return found;
}

inline qint32 sizeSim(const QWidget &form)
{
    return form.property("sizeSim").value<qint32>();
}

inline bool flag(const QWidget &form, const char *name)
{
    return form.property(name).toBool();
}

// Replaces the length box's text as typed keys. Text QTest cannot type
// (beyond ASCII) goes in as a paste would.
inline void typeLength(QWidget &form, const QString &text)
{
    auto *box = control<QLineEdit>(form, "textBox1");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// Shows the window and chooses «свое число», as a user does before typing a
// length; false if the window was never shown.
inline bool showChoosingOwnLength(QWidget &form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QTest::mouseClick(control<QAbstractButton>(form, "radioButton6"), Qt::LeftButton);
    return true;
}

// Letters and symbols on, «свое число» chosen and length typed: passwords
// of every character class, unlike any other text in memory or on the
// clipboard.
inline void chooseLettersSymbolsAndLength(QWidget &form, const QString &length)
{
    for (const char *name : {"checkBox2", "checkBox3", "radioButton6"})
        QTest::mouseClick(control<QAbstractButton>(form, name), Qt::LeftButton);
    typeLength(form, length);
}

// What a failure dialog showed: its text and its two buttons' captions.
struct ShownDialog
{
    QString text;
    QString continueCaption;
    QString quitCaption;
    QString spoken; // the text's accessible name, if the dialog set one
};

// Runs action; a failure dialog that comes meanwhile is read and answered
// with the button of that object name. Nothing shown leaves text null.
template <typename Action>
ShownDialog answeringDialog(Action action, const QString &answer = QStringLiteral("continueButton"))
{
    ShownDialog shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown, &answer] {
        auto *dialog = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!dialog || !shown.text.isNull())
            return;
        shown = {dialog->text(), dialog->findChild<QPushButton *>(QStringLiteral("continueButton"))->text(),
                 dialog->findChild<QPushButton *>(QStringLiteral("quitButton"))->text(),
                 dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->accessibleName()};
        QTest::mouseClick(dialog->findChild<QPushButton *>(answer), Qt::LeftButton);
    });
    poll.start(10);
    action();
    return shown;
}

// Clicks «Сгенерировать», answering a failure dialog as answeringDialog
// does; returns the dialog's text, or nothing.
inline QString pressAnsweringDialog(QWidget &form, const QString &answer = QStringLiteral("continueButton"))
{
    auto *generate = control<QPushButton>(form, "button1");
    return answeringDialog([generate] { QTest::mouseClick(generate, Qt::LeftButton); }, answer).text;
}

} // namespace quillmark::testing
