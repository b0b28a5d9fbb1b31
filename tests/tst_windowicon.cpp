// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/windowicon.h"

#include "tests/support/offscreen.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QtEndian>

using quillmark::IconDefect;
using quillmark::iconFromIco;

// Checks iconFromIco against the shipped icon file and against malformed ICO data built in memory.
// An image is filled by picture, encoded by pngOf and wrapped in a one-entry directory by icoOf,
// whose defaults describe a valid file so that a row can spoil one field. The data function pairs
// such bytes with the expected IconDefect, and malformedIconIsRejected runs once per row.
// Registering IconDefect as a metatype lets it travel through a test data column.
Q_DECLARE_METATYPE(IconDefect)

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An ICO file of one picture whose directory entry says 256 by 256, 32 bits.
QByteArray icoOf(const QByteArray &picture, quint16 type = 1, quint16 count = 1, quint8 side = 0, quint16 bits = 32)
{
    // A 6-byte header and one 16-byte entry make 22 bytes, which is also the picture's offset
    // written at 18. A side byte of 0 means 256, which does not fit in a byte.
    QByteArray ico(22, '\0');
    qToLittleEndian<quint16>(type, ico.data() + 2);
    qToLittleEndian<quint16>(count, ico.data() + 4);
    ico[6] = char(side);
    ico[7] = char(side);
    qToLittleEndian<quint16>(1, ico.data() + 10);
    qToLittleEndian<quint16>(bits, ico.data() + 12);
    qToLittleEndian<quint32>(quint32(picture.size()), ico.data() + 14);
    qToLittleEndian<quint32>(22, ico.data() + 18);
    return ico + picture;
}

QImage picture(int side, QImage::Format format)
{
    QImage image(side, side, format);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

class TestWindowIcon : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, while the platform plugin
    // can still be chosen.
    static void initMain() { quillmark::testing::preferOffscreenPlatform(); }

private slots:
    void shippedIconIsAccepted();
    void malformedIconIsRejected_data();
    void malformedIconIsRejected();
};

void TestWindowIcon::shippedIconIsAccepted()
{
    QFile shipped(QStringLiteral(ICON_FILE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QIcon icon = iconFromIco(shipped.readAll());
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(256, 256)});
}

void TestWindowIcon::malformedIconIsRejected_data()
{
    QTest::addColumn<QByteArray>("ico");
    QTest::addColumn<IconDefect>("defect");

    const QByteArray good = pngOf(picture(256, QImage::Format_ARGB32));
    QTest::newRow("empty") << QByteArray() << IconDefect::TooShort;
    // The entry still states the full PNG size, so offset 22 plus that size runs past the end of
    // the data.
    QTest::newRow("directory only") << icoOf(good).left(22) << IconDefect::PictureBeyondFile;
    QTest::newRow("cursor, not icon") << icoOf(good, 2) << IconDefect::NotIco;
    QTest::newRow("two pictures") << icoOf(good, 1, 2) << IconDefect::NotOnePicture;
    QTest::newRow("entry says 128") << icoOf(good, 1, 1, 128) << IconDefect::WrongPictureShape;
    QTest::newRow("entry says 24 bits") << icoOf(good, 1, 1, 0, 24) << IconDefect::WrongPictureShape;
    QTest::newRow("picture cut short") << icoOf(good).chopped(100) << IconDefect::PictureBeyondFile;
    QTest::newRow("bitmap, not PNG") << icoOf(QByteArray(40 + 256 * 256 * 4, '\1')) << IconDefect::NotPng;
    // The directory still says 256, so the mismatch shows only in the PNG itself.
    QTest::newRow("PNG of 128") << icoOf(pngOf(picture(128, QImage::Format_ARGB32))) << IconDefect::UnreadablePng;
    QTest::newRow("PNG without alpha") << icoOf(pngOf(picture(256, QImage::Format_RGB888)))
                                       << IconDefect::UnreadablePng;
    // The first 8 bytes are the PNG signature, so the data starts like a PNG but holds only zeros
    // where its chunks belong.
    QTest::newRow("broken PNG") << icoOf(good.left(8) + QByteArray(500, '\0')) << IconDefect::UnreadablePng;
}

// Rejected, and for the defect it has: the sentence names what to repair.
void TestWindowIcon::malformedIconIsRejected()
{
    QFETCH(QByteArray, ico);
    QFETCH(IconDefect, defect);

    try {
        iconFromIco(ico);
        QFAIL("the icon was accepted");
    } catch (const quillmark::IconError &error) {
        QCOMPARE(error.defect(), defect);
    }
}

QTEST_MAIN(TestWindowIcon)
#include "tst_windowicon.moc"
