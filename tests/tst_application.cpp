#include "app/application.h"
#include "ui/myform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using quillmark::MyForm;
using quillmark::runApplication;

// Counts how often a window and one of its controls are destroyed.
struct DestructionCount
{
    int window = 0;
    int control = 0;

    void watch(MyForm &form)
    {
        QObject::connect(&form, &QObject::destroyed, [this] { ++window; });
        QObject::connect(form.findChild<QWidget *>(QStringLiteral("button1")), &QObject::destroyed,
                         [this] { ++control; });
    }
};

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void closingTheWindowEndsTheRun();
    void windowIsDestroyedOnceWhenTheRunFails();
};

void TestApplication::closingTheWindowEndsTheRun()
{
    DestructionCount destroyed;
    bool shownLeftToRight = false;
    const int exitCode = runApplication([&](MyForm &form) {
        destroyed.watch(form);
        shownLeftToRight = form.isVisible() && QGuiApplication::layoutDirection() == Qt::LeftToRight;
        QTimer::singleShot(0, &form, [&form] { form.close(); });
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(shownLeftToRight);
    QCOMPARE(destroyed.window, 1);
    QCOMPARE(destroyed.control, 1);
    QVERIFY(!QCoreApplication::instance());
}

void TestApplication::windowIsDestroyedOnceWhenTheRunFails()
{
    DestructionCount destroyed;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runApplication([&](MyForm &form) {
                                 destroyed.watch(form);
                                 throw std::runtime_error("failure inside the run");
                             }));
    QCOMPARE(destroyed.window, 1);
    QCOMPARE(destroyed.control, 1);
    QVERIFY(!QCoreApplication::instance());
}

QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
