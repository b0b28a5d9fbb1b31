// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The program's start on Windows, through its own run: the user-interface
// thread in a single-threaded apartment, Qt's native Windows style, and the
// window at the design's size in the classic controls' font with GDI's text
// metrics, at 96 DPI.

#include "app/application.h"
#include "ui/formlayout.h"
#include "ui/myform.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <objbase.h>

namespace quillmark {

class TestWindowsStart : public QObject
{
    Q_OBJECT

private slots:
    void startsAsAWindowsProgram();
};

void TestWindowsStart::startsAsAWindowsProgram()
{
    APTTYPE apartment = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    HRESULT apartmentResult = E_FAIL;
    QString style;
    QSize client;
    qreal pixelRatio = 0;
    const int status = runApplication([&](MyForm &window) {
        apartmentResult = CoGetApartmentType(&apartment, &qualifier);
        style = QApplication::style()->name();
        client = window.size();
        pixelRatio = window.devicePixelRatioF();
        QTimer::singleShot(0, &window, &QWidget::close);
    });
    QCOMPARE(status, 0);

    QCOMPARE(apartmentResult, S_OK);
    QVERIFY2(apartment == APTTYPE_MAINSTA || apartment == APTTYPE_STA, qPrintable(QString::number(apartment)));
    // windows11 from Windows 11 on, windowsvista before (and under Wine).
    QVERIFY2(style == u"windowsvista" || style == u"windows11", qPrintable(style));
    QCOMPARE(pixelRatio, 1.0);
    QCOMPARE(client, QSize(layout::clientWidth, layout::clientHeight));
}

} // namespace quillmark

int main(int argc, char **argv)
{
    // runApplication makes the application object itself.
    quillmark::TestWindowsStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsstart.moc"
