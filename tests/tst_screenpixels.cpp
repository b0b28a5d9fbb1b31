// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/factory.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace quillmark {

// A screen that does not start at 0,0 (the offscreen platform's
// configuration, SCREEN_CONFIG: at 1000,500), scaled by 2 as a desktop's
// scale scales it: what readers are told lies where the screen shows it,
// counted from the screen's own top left in its pixels.
class TestScreenPixels : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREEN_CONFIG);
        qputenv("QT_SCALE_FACTOR", "2");
    }

private slots:
    void controlsLieWhereTheScreenShowsThem_data();
    void controlsLieWhereTheScreenShowsThem();
};

void TestScreenPixels::controlsLieWhereTheScreenShowsThem_data()
{
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("at the screen's top left") << QPoint(1000, 500);
    QTest::newRow("inside the screen") << QPoint(1100, 550);
}

void TestScreenPixels::controlsLieWhereTheScreenShowsThem()
{
    QFETCH(QPoint, windowAt);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->geometry().topLeft(), QPoint(1000, 500));
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    installAccessibleInterfaces();

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit(QStringLiteral("1234"));
    auto *button = new QPushButton(QStringLiteral("Сгенерировать"));
    layout->addWidget(box);
    layout->addWidget(button);
    window.move(windowAt);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint origin = screen->geometry().topLeft();
    for (QWidget *control : std::initializer_list<QWidget *>{&window, box, button}) {
        const QRect shown(control->mapToGlobal(QPoint()), control->size());
        const QRect expected(origin + (shown.topLeft() - origin) * 2, shown.size() * 2);
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->rect(), expected);
    }
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestScreenPixels)
#include "tst_screenpixels.moc"
