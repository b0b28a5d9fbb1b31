// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/failuredialog.h"

#include "ui/messages.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quillmark {

void showFailureDialog(QWidget *window, const QString &message)
{
    QMessageBox dialog(QMessageBox::Critical, window->windowTitle(), message, QMessageBox::NoButton, window);
    dialog.setObjectName(QStringLiteral("failureDialog"));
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
