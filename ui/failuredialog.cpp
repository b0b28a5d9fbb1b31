// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/failuredialog.h"

#include "ui/messages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace quillmark {

void showFailureDialog(QWidget *window, const QString &message, const QString &spoken)
{
    QMessageBox dialog(QMessageBox::Critical, window->windowTitle(), message, QMessageBox::NoButton, window);
    dialog.setObjectName(QStringLiteral("failureDialog"));
    // A reader speaks an alert's text from its label's accessible name;
    // qt_msgbox_label is the label's name in Qt 6.4 and 6.8 alike.
    if (auto *text = dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        if (!spoken.isEmpty())
            text->setAccessibleName(spoken);
        // Orca 51 speaks only the labels of an alert that take no focus; Qt
        // gives this one the focus on a click, for links the text never has.
        text->setFocusPolicy(Qt::NoFocus);
    }
    QPushButton *continueButton = dialog.addButton(continueCaption(), QMessageBox::AcceptRole);
    QPushButton *quitButton = dialog.addButton(quitCaption(), QMessageBox::DestructiveRole);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    quitButton->setObjectName(QStringLiteral("quitButton"));
    dialog.setDefaultButton(continueButton);
    dialog.setEscapeButton(continueButton);
    dialog.exec();
    if (dialog.clickedButton() == quitButton)
        QCoreApplication::exit(0);
}

} // namespace quillmark
