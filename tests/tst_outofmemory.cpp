// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The output box's copies when memory runs out: a copy of a long password
// needs a block as large as the password, and where the system refuses it
// the copy offers nothing, the box keeps its text and its selection, and the
// window stays usable. The C library's malloc() and realloc() are stood in
// for, refusing every large request while memoryRunsOut.

#include "tests/support/boxgestures.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/messages.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstddef>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMARK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMARK_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
bool memoryRunsOut = false;
} // namespace

// AddressSanitizer has an allocator of its own, which these would bypass.
#ifndef QUILLMARK_ADDRESS_SANITIZER
namespace {

// A million-character password is two megabytes as QString holds it; the
// window's small allocations stay far below this.
constexpr std::size_t large = std::size_t(1) << 20;

bool refuses(std::size_t size)
{
    if (!memoryRunsOut || size < large)
        return false;
    errno = ENOMEM;
    return true;
}

} // namespace

extern "C" void *__libc_malloc(std::size_t size);
extern "C" void *__libc_realloc(void *memory, std::size_t size);

extern "C" void *malloc(std::size_t size)
{
    return refuses(size) ? nullptr : __libc_malloc(size);
}

extern "C" void *realloc(void *memory, std::size_t size)
{
    return refuses(size) ? nullptr : __libc_realloc(memory, size);
}
#endif

namespace quillmark {

using testing::control;

class TestOutOfMemory : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyOffersNothingAndKeepsTheBox_data();
    void copyOffersNothingAndKeepsTheBox();
    void pressSaysSoInRussianAndTheWindowGoesOn();

private:
    OutputBox *output() const { return control<OutputBox>(*form, "textBox2"); }
    void copyBy(const QString &way);

    std::unique_ptr<MyForm> form;
};

void TestOutOfMemory::initTestCase()
{
#ifdef QUILLMARK_ADDRESS_SANITIZER
    QSKIP("malloc() cannot be stood in for beside AddressSanitizer's allocator");
#endif
}

void TestOutOfMemory::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::clipboard()->setText(QStringLiteral("before the copy"));
}

void TestOutOfMemory::cleanup()
{
    memoryRunsOut = false;
    form.reset();
    QApplication::clipboard()->clear();
}

void TestOutOfMemory::copyBy(const QString &way)
{
    if (way.startsWith(u"menu ")) {
        QVERIFY(testing::chooseFromContextMenu(*output(), way.mid(5)));
    } else if (way == u"drag") {
        const QDrag *drag = testing::startDrag(*output());
        QVERIFY(drag);
        QVERIFY(drag->mimeData());
        QCOMPARE(drag->mimeData()->formats(), QStringList());
    } else if (way.startsWith(u"reader ")) {
        // AT-SPI's EditableText.CopyText and CutText, which the bridge guard
        // hands to the box.
        auto *box = control<OutputBox>(*form, "textBox2");
        QVERIFY(!(way == u"reader copy" ? box->copyRange(0, -1) : box->cutRange(0, -1)));
    } else {
        const QKeyCombination keys = QKeySequence(way)[0];
        QTest::keyClick(output(), keys.key(), keys.keyboardModifiers());
    }
}

void TestOutOfMemory::copyOffersNothingAndKeepsTheBox_data()
{
    QTest::addColumn<QString>("way");

    for (const char *way : {"Ctrl+C", "Ctrl+Ins", "Ctrl+X", "Shift+Del", "menu edit-copy", "menu edit-cut", "drag",
                            "reader copy", "reader cut"})
        QTest::newRow(way) << way;
}

void TestOutOfMemory::copyOffersNothingAndKeepsTheBox()
{
    QFETCH(QString, way);

    testing::chooseLettersSymbolsAndLength(*form, QStringLiteral("1000000"));
    QTest::mouseClick(control<QPushButton>(*form, "button1"), Qt::LeftButton);
    const QString password = output()->toPlainText();
    QCOMPARE(password.size(), 1'000'000);
    output()->setFocus();
    QTest::keyClick(output(), Qt::Key_A, Qt::ControlModifier);

    memoryRunsOut = true;
    copyBy(way);
    memoryRunsOut = false;

    const QMimeData *offered = QApplication::clipboard()->mimeData();
    if (way != u"drag")
        QVERIFY(!offered || offered->formats().isEmpty());
    QVERIFY(output()->toPlainText() == password);
    QCOMPARE(output()->textCursor().selectionStart(), 0);
    QCOMPARE(output()->textCursor().selectionEnd(), 1'000'000);

    // The window goes on: the next copy, with memory to spare, is whole.
    QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text() == password);
}

// A press whose password does not fit in memory ends in the failure dialog,
// worded like every other; the next press, with memory to spare, works.
void TestOutOfMemory::pressSaysSoInRussianAndTheWindowGoesOn()
{
    testing::chooseLettersSymbolsAndLength(*form, QStringLiteral("1000000"));

    memoryRunsOut = true;
    const QString message = testing::pressAnsweringDialog(*form);
    memoryRunsOut = false;

    QCOMPARE(message, pressOutOfMemoryMessage());
    QVERIFY(output()->toPlainText().isEmpty());
    QTest::mouseClick(control<QPushButton>(*form, "button1"), Qt::LeftButton);
    QCOMPARE(output()->toPlainText().size(), 1'000'000);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestOutOfMemory)
#include "tst_outofmemory.moc"
